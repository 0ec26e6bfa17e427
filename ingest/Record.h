// One hit: one accepted line of an access log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Archive.h"
#include "core/Date.h"
#include "core/IdStringMap.h"
#include "core/PooledText.h"

namespace trawlex {

class Record : public Archivable {
public:
    static constexpr StringId NoId = IdStringMap::NoId;

    // Laid out for size rather than in the order of the file's record block:
    // a million hits make a million records, and padding between members
    // would cost as much as a member.
    DateTime dateTime;
    int32_t code = 0;
    int32_t bytes = 0;             // 0 when logged as "-"
    int32_t servedMicros = -1;     // time taken to serve, -1 when the layout has none
    StringId fileId = NoId;        // in fileNames: the request's second word as written
    StringId domainId = NoId;      // referrer host, unresolved, in domainNames
    StringId partialDomainId = NoId;
    StringId fullDomainId = NoId;
    StringId userAgentId = NoId;   // in userAgents
    StringId searchStringId = NoId;  // in searchStrings, NoId when none
    bool isImage = false;
    bool isPage = false;
    // The number of this hit's visitor (client address and user agent) among
    // the visitors of its day, from 0; worked out by the record book when a
    // view counts visitors, not stored. It fills what would be padding.
    uint32_t dayVisitor = 0;
    PooledText referrer;           // as written between its quotes; may be "" or "-"
    PooledText requestType;        // "GET", "POST", ...
    PooledText ipAddress;
    PooledText virtualHost;        // empty when the layout has none
    // Visit links into records the book keeps alive (not counted, not stored).
    Record* visitEntry = nullptr;
    Record* visitExit = nullptr;

    // Interns the file name, then classifyFile.
    void setFile(std::string_view file);
    void classifyFile();
    void classifyPage();
    // Sets the referrer, then derives the three domain ids and the search string.
    void setReferrer(std::string_view text);
    // Derives them again from the referrer held (which stays the text it is).
    void deriveReferrerValues();

    const std::string& fileName() const { return fileNames.lookup(fileId); }
    // A virtual host or a time served: kept only by files of version 2.1.
    bool holdsExtras() const { return servedMicros >= 0 || !virtualHost.view().empty(); }
    // The domain id shown at a resolution level (0 none, 1 partial, 2 full).
    StringId domainIdAt(int level) const;
    // The record that begins this record's visit: visitEntry, or itself.
    const Record& entry() const { return visitEntry ? *visitEntry : *this; }

    // The record block of the database file; load follows in.fileVersion
    // (and in.wideIds), pooling the texts in the active pool.
    void store(ArchiveWriter& out) const override;
    void load(ArchiveReader& in) override;
    // The same, pooling the texts through one of several threads' interners.
    void load(ArchiveReader& in, ConcurrentInterner& texts);
    // The length of the record block at the front of `bytes` in the layout
    // `in` reads, or 0 when the bytes do not hold the whole block or load
    // would refuse one of its texts.
    static std::size_t storedLength(std::string_view bytes, const ArchiveReader& in);
};

using RecordPtr = std::shared_ptr<Record>;

}  // namespace trawlex
