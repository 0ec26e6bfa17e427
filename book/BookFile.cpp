// Saving and opening database files: a save is one atomic replacement of the
// file, and a load reads the file once, front to back, a window at a time, so
// it never holds the whole file beside the book it builds.
#include "book/BookFile.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "book/KeptRecords.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "core/ArchiveFile.h"

namespace trawlex {

namespace {

// `lock`, when given, is carried to the new file.
void prepare(AtomicFileWriter& file, const FileIdentity* loaded, ExclusiveFileLock* lock) {
    if (lock) {
        file.expectUnchanged(lock->identity());
        file.carryLock(*lock);
    } else if (loaded) {
        file.expectUnchanged(*loaded);
    }
}

void storeBook(const RecordBook& book, const std::string& path, const FileIdentity* loaded,
               ExclusiveFileLock* lock = nullptr) {
    AtomicFileWriter file(path);
    prepare(file, loaded, lock);
    ArchiveWriter out(file);
    book.store(out);
    out.flush();
    file.commit();
}

// The kept records decoded and put in front of the book's, as a full load
// would have left them.
void restoreKept(RecordBook& book, KeptRecords& kept) {
    kept.checkUnchanged();
    std::vector<RecordPtr> records;
    records.reserve(kept.count() + book.records.size());
    // The walk that kept them checked them.
    kept.load(kept.offset(), kept.length(), kept.count(), book.texts, records, [](const Record&, std::size_t) {});
    records.insert(records.end(), std::make_move_iterator(book.records.begin()),
                   std::make_move_iterator(book.records.end()));
    book.records = std::move(records);
    kept.clear();
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void storeBook(RecordBook& book, const std::string& path, KeptRecords& kept, const FileIdentity* loaded,
               ExclusiveFileLock* lock = nullptr) {
    if (kept.count() == 0) {
        storeBook(book, path, loaded, lock);
        return;
    }
    if (kept.version() != book.writtenVersion()) {
        restoreKept(book, kept);
        storeBook(book, path, loaded, lock);
        return;
    }
    AtomicFileWriter file(path);
    prepare(file, loaded, lock);
    ArchiveWriter out(file);
    book.store(out, kept);
    out.flush();
    file.commit();
}

}  // namespace

void saveBook(const RecordBook& book, const std::string& path) { storeBook(book, path, nullptr); }

void saveBook(const RecordBook& book, const std::string& path, const FileIdentity& loaded) {
    storeBook(book, path, &loaded);
}

void saveBook(const RecordBook& book, const std::string& path, ExclusiveFileLock& lock) {
    storeBook(book, path, nullptr, &lock);
}

void saveBook(RecordBook& book, const std::string& path, KeptRecords& kept, ExclusiveFileLock& lock) {
    storeBook(book, path, kept, nullptr, &lock);
}

void saveBook(RecordBook& book, const std::string& path, KeptRecords& kept) { storeBook(book, path, kept, nullptr); }

void saveBook(RecordBook& book, const std::string& path, KeptRecords& kept, const FileIdentity& loaded) {
    storeBook(book, path, kept, &loaded);
}

void loadBookForAppend(RecordBook& book, const std::string& path, KeptRecords& kept) {
    kept.clear();
    if (isRegularFile(path)) {
        try {
            ArchiveFile file(path);
            KeptRecords walked;
            if (walked.holdFile(file.descriptor())) {
                ArchiveReader in(file);
                book.loadKeepingRecords(in, walked);
                kept = std::move(walked);
                return;
            }
        } catch (const ArchiveError&) {
            // Records that cannot stay as they are stored, or a damaged file:
            // the usual load rewrites the first and names what is wrong with
            // the second. The book is as it was.
        }
    }
    loadBook(book, path, AfterLoad::ReadFollows);
}

void loadBook(RecordBook& book, const std::string& path) { loadBook(book, path, AfterLoad::Analyse); }

void loadBook(RecordBook& book, const std::string& path, AfterLoad after) {
    ArchiveFile file(path);
    ArchiveReader in(file);
    try {
        book.load(in, after);
    } catch (const ArchiveError& error) {
        throw ArchiveError(path + ": " + error.what());
    }
}

}  // namespace trawlex
