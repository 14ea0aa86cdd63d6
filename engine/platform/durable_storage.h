#pragma once
// Making what was written to the data directory outlast the program. On the desktop a file is on
// disk once written and flushed (writeFileAtomically does both), so there is nothing more to do.
// In the browser the data directory is a folder in memory over the page's IndexedDB (the page
// loads it before the game starts): what is written reaches IndexedDB only when the folder is
// written back, which the browser finishes a moment later.
#include <cstdint>
#include <string>

namespace eng::durable {

enum class WriteBack { Done, Pending, Failed };

// Starts writing the data directory back; the ticket tells that write-back in state(). Callable
// from any thread. 0 on the desktop, whose files are durable already.
uint64_t requestWriteBack();

// Whether the write-back of `ticket` (and every one before it) has finished; `error` says why one
// failed.
WriteBack state(uint64_t ticket, std::string& error);

}  // namespace eng::durable
