#include "engine/render/ui_draw_list.h"

namespace eng {

TextureRegistry& TextureRegistry::instance() {
    static TextureRegistry r;
    return r;
}

TextureId TextureRegistry::add(CpuImage image) {
    images_.push_back(std::move(image));
    return static_cast<TextureId>(images_.size());
}

CpuImage* TextureRegistry::get(TextureId id) {
    if (id == 0 || id > images_.size()) return nullptr;
    return &images_[id - 1];
}

void TextureRegistry::markChanged(TextureId id) {
    if (auto* img = get(id)) ++img->version;
}

}  // namespace eng
