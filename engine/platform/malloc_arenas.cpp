/*
 * Caps the C library's malloc arenas at two, process-wide.
 */
#include "engine/platform/malloc_arenas.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace eng {

void useFewMallocArenas() {
#if defined(M_ARENA_MAX)
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace eng
