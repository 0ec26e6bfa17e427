// A hit's own operations: classifying its file, deriving its referrer values,
// and its block in the database file.
#include "ingest/Record.h"

#include <algorithm>

#include "ingest/ExtensionLists.h"
#include "ingest/Referrer.h"

namespace trawlex {

namespace {

// The text after the last '.' of the whole name (a query string included, so
// "/show?id=2.5" has the extension "5"); false when the name has no '.'.
bool extensionOf(std::string_view name, std::string_view& extension) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    extension = name.substr(dot + 1);
    return true;
}

// An image is never also a page; a name without an extension is always a page.
void classifyName(std::string_view name, bool& isImage, bool& isPage) {
    std::string_view extension;
    if (!extensionOf(name, extension)) {
        isImage = false;
        isPage = true;
        return;
    }
    isImage = matchesExtension(extension, imageExtensions);
    isPage = !isImage && matchesExtension(extension, pageExtensions);
}

}  // namespace

void Record::setFile(std::string_view file) {
    fileId = fileNames.intern(file);
    // Classified from the name the record holds, as every later classification
    // is: a file a full table could not keep is "Unknown ID" from here on, and
    // the visit pass must not find it a page when the read found an image.
    classifyFile();
}

void Record::classifyFile() { classifyName(fileName(), isImage, isPage); }

void Record::classifyPage() {
    std::string_view extension;
    isPage = !extensionOf(fileName(), extension) || matchesExtension(extension, pageExtensions);
}

void Record::setReferrer(std::string_view text) {
    referrer = text;
    deriveReferrerValues();
}

void Record::deriveReferrerValues() {
    deriveReferrerDomain(*this);
    resolveDomain(*this);
    extractSearchString(*this);
}

StringId Record::domainIdAt(int level) const {
    switch (level) {
    case 1:
        return partialDomainId;
    case 2:
        return fullDomainId;
    default:
        return domainId;
    }
}

void Record::store(ArchiveWriter& out) const {
    out.writeId(fileId);
    out.writeDateTime(dateTime);
    out.writeText(referrer.view());
    out.writeI32(code);
    out.writeI32(bytes);
    out.writeId(domainId);
    out.writeBool32(isImage);
    out.writeText(ipAddress.view());
    out.writeText(requestType.view());
    out.writeId(userAgentId);
    out.writeId(searchStringId);
    out.writeId(partialDomainId);
    out.writeId(fullDomainId);
    if (out.recordExtras) {
        out.writeText(virtualHost.view());
        out.writeI32(servedMicros);
    }
}

namespace {

// Versions above 1.01 and below 1.022 carry a value after the user agent that
// nothing uses; versions above 1.02 add the search string and resolved domains.
bool hasUnusedValue(double version) { return version > 1.01 && version < 1.022; }
bool hasReferrerIds(double version) { return version > 1.02; }

// `pool` turns a text read into the record's PooledText.
template <class Pool>
void loadRecord(Record& r, ArchiveReader& in, Pool&& pool) {
    r.fileId = in.readId("record file id");
    r.dateTime = in.readDateTime("record date");
    r.referrer = pool(in.readTextView("record referrer"));
    r.code = in.readI32("record status code");
    r.bytes = in.readI32("record bytes");
    r.domainId = in.readId("record domain id");
    r.isImage = in.readBool32("record image flag");
    r.ipAddress = pool(in.readTextView("record address"));
    r.requestType = pool(in.readTextView("record request type"));
    r.userAgentId = in.readId("record user agent id");
    if (hasUnusedValue(in.fileVersion)) in.skip(4, "record unused value");
    // Older files have no search string or resolved domains; the book works
    // them out from the referrer once its string tables are in place.
    r.searchStringId = Record::NoId;
    r.partialDomainId = Record::NoId;
    r.fullDomainId = Record::NoId;
    if (hasReferrerIds(in.fileVersion)) {
        r.searchStringId = in.readId("record search string id");
        r.partialDomainId = in.readId("record partial domain id");
        r.fullDomainId = in.readId("record full domain id");
    }
    r.virtualHost = PooledText();
    r.servedMicros = -1;
    if (in.recordExtras) {
        r.virtualHost = pool(in.readTextView("record virtual host"));
        r.servedMicros = std::max(-1, in.readI32("record time served"));
    }
}

}  // namespace

void Record::load(ArchiveReader& in) {
    loadRecord(*this, in, [](std::string_view text) { return PooledText(text); });
}

void Record::load(ArchiveReader& in, ConcurrentInterner& texts) {
    loadRecord(*this, in, [&texts](std::string_view text) { return PooledText(text, texts); });
}

// Follows loadRecord field by field: ids, the date and time (6 bytes), the
// referrer, code, bytes, domain id, image flag, two texts, the agent id.
std::size_t Record::storedLength(std::string_view bytes, const ArchiveReader& in) {
    const std::size_t id = in.idSize();
    std::size_t at = ArchiveReader::textEnd(bytes, id + 6);
    if (at == std::string_view::npos) return 0;
    at = ArchiveReader::textEnd(bytes, at + 4 + 4 + id + 4);
    if (at == std::string_view::npos) return 0;
    at = ArchiveReader::textEnd(bytes, at);
    if (at == std::string_view::npos) return 0;
    at += id;
    if (hasUnusedValue(in.fileVersion)) at += 4;
    if (hasReferrerIds(in.fileVersion)) at += 3 * id;
    if (in.recordExtras) {
        at = ArchiveReader::textEnd(bytes, at);
        if (at == std::string_view::npos) return 0;
        at += 4;
    }
    return at <= bytes.size() ? at : 0;
}

}  // namespace trawlex
