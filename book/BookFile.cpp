// Saving and opening database files: a save is one atomic replacement of the
// file, and a load reads the file once, front to back, a window at a time, so
// it never holds the whole file beside the book it builds.
#include "book/BookFile.h"

#include "book/RecordBook.h"
#include "core/Archive.h"
#include "core/ArchiveFile.h"

namespace trawlex {

void saveBook(const RecordBook& book, const std::string& path) {
    AtomicFileWriter file(path);
    ArchiveWriter out(file);
    book.store(out);
    out.flush();
    file.commit();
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
