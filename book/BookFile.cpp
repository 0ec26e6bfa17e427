// Saving and opening database files: the book's bytes go through memory, so a
// save is one atomic replacement of the file and a load reads the file once
// and parses it without touching the disk again.
#include "book/BookFile.h"

#include "book/RecordBook.h"
#include "core/Archive.h"

namespace trawlex {

void saveBook(const RecordBook& book, const std::string& path) {
    AtomicFileWriter file(path);
    ArchiveWriter out(file);
    book.store(out);
    out.flush();
    file.commit();
}

void loadBook(RecordBook& book, const std::string& path) {
    const std::string bytes = readWholeFile(path);
    ArchiveReader in(bytes);
    try {
        book.load(in);
    } catch (const ArchiveError& error) {
        throw ArchiveError(path + ": " + error.what());
    }
}

}  // namespace trawlex
