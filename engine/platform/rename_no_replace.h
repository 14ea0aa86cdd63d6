#pragma once
// Renaming a file without replacing one that already has the new name (errno EEXIST then), so
// an earlier kept copy is never lost.
#include <string>

namespace eng {

bool renameNoReplace(const std::string& from, const std::string& to);

}  // namespace eng
