// Saving and opening database files (.twx).
#pragma once

#include <string>

namespace trawlex {

struct FileIdentity;
class ExclusiveFileLock;

class KeptRecords;
class RecordBook;
enum class AfterLoad;

// Writes the book beside `path` and renames it into place. Throws
// std::runtime_error naming the file when the write fails.
void saveBook(const RecordBook& book, const std::string& path);
// The same, refused (std::runtime_error, the file left as it is) when the file
// is no longer the one `loaded` describes (core/FileLock.h).
void saveBook(const RecordBook& book, const std::string& path, const FileIdentity& loaded);
// The same for a file held under `lock` since its load: refused when it is no
// longer the file locked, and the new file locked before it is renamed into
// place, so that `lock` holds it after the save with no moment between.
void saveBook(const RecordBook& book, const std::string& path, ExclusiveFileLock& lock);
// Loads the file into the book. Throws ArchiveError (damaged file) or
// std::runtime_error (unreadable file); the book is then unchanged.
void loadBook(RecordBook& book, const std::string& path);
// The same, choosing what the load does once the file is in.
void loadBook(RecordBook& book, const std::string& path, AfterLoad after);

// For an append that reads only hits after the last one held (no earlier
// start): loads as loadBook(book, path, AfterLoad::ReadFollows) does, except
// that the records before the last day held stay in the file, where `kept`
// holds them (see book/KeptRecords.h), when the file allows it; the book then
// holds only the last day's records. saveBook with `kept` writes them all.
// Throws as loadBook does.
void loadBookForAppend(RecordBook& book, const std::string& path, KeptRecords& kept);
// Saves the kept records followed by the book's. Where the file is now
// written in another layout than the kept records are stored in (the tables
// outgrew 16-bit ids), they are loaded into the book first, and `kept` is
// emptied. Throws as saveBook does.
void saveBook(RecordBook& book, const std::string& path, KeptRecords& kept);
void saveBook(RecordBook& book, const std::string& path, KeptRecords& kept, const FileIdentity& loaded);
void saveBook(RecordBook& book, const std::string& path, KeptRecords& kept, ExclusiveFileLock& lock);

}  // namespace trawlex
