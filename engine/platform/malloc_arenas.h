#pragma once
// The C library gives every thread that allocates its own heap ("arena"), up to eight for each
// processor. The software rasteriser's threads and the light bakes' workers each leave one
// behind, holding freed memory the process never uses again: some 10 MB in play. Two arenas
// keep that from happening at no measurable cost, as the game's threads allocate little.
namespace eng {

// Call at the start of main, before any thread starts. Does nothing where the C library has no
// such setting.
void useFewMallocArenas();

}  // namespace eng
