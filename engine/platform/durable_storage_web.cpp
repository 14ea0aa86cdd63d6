#include <emscripten/emscripten.h>

#include <atomic>
#include <mutex>

#include "engine/platform/durable_storage.h"

namespace eng::durable {
namespace {

std::atomic<uint64_t> requested{0};
std::atomic<uint64_t> finished{0};  // the newest ticket whose write-back has ended
std::atomic<uint64_t> failedTicket{0};
std::mutex errorMutex;
std::string lastError;

}  // namespace

// The page's write-back (web/shell.js) runs one at a time: a request while one is under way waits
// for it and is then served by one more write-back of everything, so a ticket ends only once all
// written before it is in IndexedDB.
uint64_t requestWriteBack() {
    const uint64_t ticket = ++requested;
    MAIN_THREAD_ASYNC_EM_ASM({ Module.writeBackData($0); }, static_cast<double>(ticket));
    return ticket;
}

WriteBack state(uint64_t ticket, std::string& error) {
    if (finished.load() < ticket) return WriteBack::Pending;
    if (failedTicket.load() >= ticket) {
        std::lock_guard lock(errorMutex);
        error = lastError;
        return WriteBack::Failed;
    }
    return WriteBack::Done;
}

}  // namespace eng::durable

// Called by the page when a write-back ends (the page logs why one failed).
extern "C" EMSCRIPTEN_KEEPALIVE void br_data_written_back(double ticket, int failed) {
    using namespace eng::durable;
    const auto t = static_cast<uint64_t>(ticket);
    if (failed) {
        std::lock_guard lock(errorMutex);
        lastError = "the browser's storage (IndexedDB) did not take the save";
        failedTicket = t;
    }
    uint64_t seen = finished.load();
    while (seen < t && !finished.compare_exchange_weak(seen, t)) {
    }
}
