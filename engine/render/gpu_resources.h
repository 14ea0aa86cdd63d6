#pragma once
// GL copies of CPU-side meshes and images, made the first time they are drawn. Meshes are keyed
// by address and checked through a weak pointer, so a freed mesh whose address is reused is
// never mistaken for the old one; images are re-uploaded when their version changes.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render/mesh.h"
#include "engine/render/ui_draw_list.h"

namespace eng {

struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
};

class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // The mesh's buffers; its vertex array also takes per-instance attributes 4..9 from
    // `instanceBuffer` (bound by the caller before drawing).
    GpuMesh& mesh(const std::shared_ptr<const Mesh>& m, GLuint instanceBuffer);
    // A texture for a registry image (0 when there is none). `tiled` textures repeat and are
    // mipmapped (materials); others clamp to the edge (sprites, UI, glyphs).
    GLuint texture(TextureId id, bool tiled);
    // Drops the buffers of meshes nobody holds any more.
    void collectGarbage();
    size_t meshCount() const { return meshes_.size(); }

private:
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
        int width = 0, height = 0, channels = 0;
    };
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;  // key: id × 2 + tiled
};

}  // namespace eng
