// A hit's own operations: classifying its file, deriving its referrer values,
// and its block in the database file.
#include "ingest/Record.h"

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
}

void Record::load(ArchiveReader& in) {
    fileId = in.readId("record file id");
    dateTime = in.readDateTime("record date");
    referrer = in.readText("record referrer");
    code = in.readI32("record status code");
    bytes = in.readI32("record bytes");
    domainId = in.readId("record domain id");
    isImage = in.readBool32("record image flag");
    ipAddress = in.readText("record address");
    requestType = in.readText("record request type");
    userAgentId = in.readId("record user agent id");
    // Versions above 1.01 and below 1.022 carry a value here that nothing uses.
    if (in.fileVersion > 1.01 && in.fileVersion < 1.022) {
        in.skip(4, "record unused value");
    }
    // Older files have no search string or resolved domains; the book works
    // them out from the referrer once its string tables are in place.
    searchStringId = NoId;
    partialDomainId = NoId;
    fullDomainId = NoId;
    if (in.fileVersion > 1.02) {
        searchStringId = in.readId("record search string id");
        partialDomainId = in.readId("record partial domain id");
        fullDomainId = in.readId("record full domain id");
    }
}

}  // namespace trawlex
