#pragma once
// Writing a file that must be new: it is created exclusively, so a file of
// the same name that appeared since the name was checked is never appended
// to or replaced, and a link in its place is not followed.

#include <string>

namespace quarnet {

// Writes bytes into a new file at path. Raises std::system_error with the
// system's reason when the file exists or cannot be created or written; a
// file it created but could not finish is removed again.
void WriteNewTextFile(const std::string& path, const std::string& bytes);

}  // namespace quarnet
