#pragma once
// A small depth picture of the view's big still surfaces (walls, floors, roofs), drawn on the CPU
// before the frame, for leaving out what they hide: from inside a room most of the house and the
// yard are behind its walls, yet every triangle of theirs would be set up, binned and depth-tested
// on the rasteriser's threads.
//
// It errs one way only. A pixel of the picture holds a depth only where one surface covers all of
// it, and then the farthest depth that surface has there; a box counts as hidden only when it lies
// behind that at every pixel it may touch. So what is hidden here is hidden in the view too, as
// long as every surface given is drawn, opaque, in the same frame (or is itself hidden by others
// that are: a hidden surface always has a nearer one in front of it).
#include <glm/glm.hpp>
#include <vector>

namespace eng {

class CoarseDepth {
public:
    // Starts an empty picture of `width`×`height` pixels over the view seen through
    // `viewProjection`; points nearer the eye than `nearClip` (along the view) are never drawn.
    void begin(const glm::mat4& viewProjection, float nearClip, int width, int height);
    // A flat convex surface of 3 or 4 corners drawn with back faces culled (counter-clockwise on
    // screen is its front): one seen from behind, or not wholly beyond the near plane, adds
    // nothing. Two triangles of a square go in as one: the pixels along their shared edge are
    // wholly covered by neither.
    void addSurface(const glm::vec3* corners, int count);
    // After the last surface, before hidden().
    void finish();
    // Whether everything inside the box lo–hi is behind the surfaces at every pixel it may touch.
    bool hidden(glm::vec3 lo, glm::vec3 hi) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels (row 0 at the bottom) a surface covers wholly, as 1 / the farthest view depth
    // there; 0 where none does.
    const std::vector<float>& nearness() const { return levels_.empty() ? empty_ : levels_[0]; }

private:
    glm::mat4 viewProjection_{1.0f};
    float nearClip_ = 0.1f;
    int width_ = 0, height_ = 0;
    // levels_[0] is the picture; each further level holds the least of 2×2 of the one before.
    std::vector<std::vector<float>> levels_;
    std::vector<glm::ivec2> sizes_;
    std::vector<float> empty_;
};

}  // namespace eng
