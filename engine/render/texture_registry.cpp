/*
 * Keeps the images in a list that only grows and gives out index plus one as the id, so 0 stays
 * free and an id never comes to mean another image. get() may run a maker, peek() does not, and
 * after dropPixels() the next get() runs it again. Unknown ids give nullptr or do nothing.
 */
#include "engine/render/ui_draw_list.h"

namespace eng {

TextureRegistry& TextureRegistry::instance() {
    static TextureRegistry r;
    return r;
}

TextureId TextureRegistry::add(CpuImage image) {
    images_.push_back({std::move(image), {}});
    return static_cast<TextureId>(images_.size());
}

TextureId TextureRegistry::addMadeOnUse(std::function<CpuImage()> make) {
    images_.push_back({{}, std::move(make)});
    return static_cast<TextureId>(images_.size());
}

CpuImage* TextureRegistry::get(TextureId id) {
    if (id == 0 || id > images_.size()) return nullptr;
    Entry& e = images_[id - 1];
    if (e.make && e.image.pixels.empty()) {
        // Made again after a drop it is the same picture, so the GPU's copy of it still holds.
        const uint32_t version = e.image.version;
        e.image = e.make();
        e.image.version = version;
    }
    return &e.image;
}

const CpuImage* TextureRegistry::peek(TextureId id) const {
    if (id == 0 || id > images_.size()) return nullptr;
    return &images_[id - 1].image;
}

void TextureRegistry::dropPixels(TextureId id) {
    if (id == 0 || id > images_.size()) return;
    Entry& e = images_[id - 1];
    // Swapping with an empty vector releases the memory, where clear() would keep the capacity.
    if (e.make) std::vector<uint8_t>().swap(e.image.pixels);
}

void TextureRegistry::markChanged(TextureId id) {
    if (id != 0 && id <= images_.size()) ++images_[id - 1].image.version;
}

}  // namespace eng
