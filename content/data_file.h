#pragma once
// A content file a designer may replace: the data directory's copy when a regular file stands
// there, else the one built into the program.
#include <string>

namespace content {

// The text of the data directory's `name` when it is a regular file that can be read (at most
// 1 MiB), else `builtIn`. Whatever else stands there (a FIFO, a device, a file too large) is
// passed over with a log line "<name>: <path> <why>; <builtInNoun> <usedVerb>" ("the built-in
// table is played"). `source` is set to the path read, or to `builtInNoun`.
std::string dataFileText(const std::string& name, const std::string& builtIn, const std::string& builtInNoun,
                         std::string& source, const std::string& usedVerb = "is played");

}  // namespace content
