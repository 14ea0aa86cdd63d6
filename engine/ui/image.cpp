/*
 * Builds the outline of a solid, textured or partly filled rectangle and hands it to
 * UiGeometry::fan with a batch to draw into. draw takes its points from the fill method and corner
 * radius, then picks either the draw list's last batch or one requested for the texture.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/solid_texel.h"
#include "engine/ui/ui_geometry.h"

namespace eng {

void Image::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::draw(UiDrawContext& ctx) const {
    const glm::vec4 c = color * ctx.tint;
    if (c.a <= 0.0f) return;
    bool alphaOnly = false;
    if (texture != 0) {
        const CpuImage* img = TextureRegistry::instance().get(texture);
        alphaOnly = img && img->channels == 1;
    }
    const UiRect& r = ctx.rect;
    std::vector<glm::vec2> pts;
    if (fillMethod == FillMethod::Radial360) {
        pts = UiShapes::radialFill(r, fillOrigin, fillClockwise, fillAmount);
    } else {
        const UiRect shown =
            fillMethod == FillMethod::None ? r : UiShapes::linearFill(r, fillMethod, fillOrigin, fillAmount);
        // A linear fill with no width or height ends here; the radial outline relies on the point
        // count check below.
        if (shown.width() <= 0.0f || shown.height() <= 0.0f) return;
        if (cornerRadius > 0.0f)
            pts = UiShapes::roundedRect(shown, cornerRadius);
        else
            pts = {shown.min, {shown.max.x, shown.min.y}, shown.max, {shown.min.x, shown.max.y}};
    }
    if (pts.size() < 3) return;
    // A solid shape right after text joins the text's batch through the atlas's covered texel.
    glm::vec2 solidUv;
    if (texture == 0 && !ctx.list.batches.empty() && ctx.list.batches.back().alphaOnly &&
        SolidTexel::uvOf(ctx.list.batches.back().texture, solidUv)) {
        // The same texel serves as both corners of the texture rectangle, so it has no extent that
        // could reach neighbouring glyphs.
        UiGeometry::fan(ctx.list.batches.back(), pts, ctx.toWindow, r, glm::vec4(solidUv, solidUv), c);
        return;
    }
    UiGeometry::fan(ctx.list.batchFor(texture, alphaOnly), pts, ctx.toWindow, r, uvRect, c);
}

}  // namespace eng
