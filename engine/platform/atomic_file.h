#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the new contents: write a
// temporary file of a unique name (`<path>.tmp-XXXXXX`) in the same directory, flush it to disk, rename it over `path`,
// flush the directory.
#include <string>
#include <string_view>

namespace eng {

// False with `error` set (naming the step that failed) when the file could not be replaced; the
// old file is then untouched and the temporary file removed.
bool writeFileAtomically(const std::string& path, std::string_view contents, std::string& error);

// Removes the temporary files (`<path>.tmp-XXXXXX`, regular files only) that a writer killed in the
// middle of a save left behind. Only for the one writer of `path`, such as the holder of the data
// directory's lock: another writer's file in flight would go too. Returns how many were removed.
int removeStaleTemporaryFiles(const std::string& path);

}  // namespace eng
