/*
 * Gives every request ticket 0 and reports any ticket as Done.
 */
#include "engine/platform/durable_storage.h"

namespace eng::durable {

uint64_t requestWriteBack() { return 0; }

WriteBack state(uint64_t, std::string&) { return WriteBack::Done; }

}  // namespace eng::durable
