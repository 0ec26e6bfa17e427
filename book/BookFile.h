// Saving and opening database files (.twx).
#pragma once

#include <string>

namespace trawlex {

class RecordBook;
enum class AfterLoad;

// Writes the book beside `path` and renames it into place. Throws
// std::runtime_error naming the file when the write fails.
void saveBook(const RecordBook& book, const std::string& path);
// Loads the file into the book. Throws ArchiveError (damaged file) or
// std::runtime_error (unreadable file); the book is then unchanged.
void loadBook(RecordBook& book, const std::string& path);
// The same, choosing what the load does once the file is in.
void loadBook(RecordBook& book, const std::string& path, AfterLoad after);

}  // namespace trawlex
