#pragma once
// GL copies of CPU-side meshes and images, made the first time they are drawn. Meshes are keyed
// by address and checked through a weak pointer, so a freed mesh whose address is reused is
// never mistaken for the old one. Meshes of equal contents share one GL copy, so parts that a
// builder made afresh for every character still draw as one instanced batch. Images are
// re-uploaded when their version changes.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/mesh.h"
#include "engine/render/ui_draw_list.h"

namespace eng {

// Vertices interleaved as both kinds of mesh copy keep them: position 3 floats, the normal in
// 10 bits a component, uv 2 floats, the colour as 4 bytes when it stays within 0..1 (as
// builders' tints do) else 4 floats, then `extraBytes` the caller fills at `extraOffset`.
struct PackedVertices {
    std::vector<uint8_t> data;
    size_t stride = 0, extraOffset = 0;
    bool byteColours = true;
};
PackedVertices packVertices(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                            const std::vector<glm::vec2>& uvs, const std::vector<glm::vec4>& colors,
                            size_t extraBytes = 0);
// Uploads `v` into the bound vertex array's `buffer` and points attributes 0..3 at it.
void uploadPackedVertices(GLuint buffer, const PackedVertices& v);

// Indices as 16 bits when every vertex number fits, which halves what the rasteriser fetches.
struct PackedIndices {
    GLenum type = GL_UNSIGNED_INT;
    size_t size = 4;  // bytes an index
};
// Uploads `indices` into the bound vertex array's `buffer`.
PackedIndices uploadIndices(GLuint buffer, const std::vector<uint32_t>& indices, size_t vertexCount);

// The next smaller mip level of an image: half its width and height (at least 1), each texel the
// mean of the 2×2 it covers, each row's pair first, then the two rows, each halfway rounded to
// nearest (a side of one counts its texels twice). Made on the CPU because
// a software rasteriser's own mipmap generation compiles its blit shaders at the first call.
CpuImage halvedImage(const CpuImage& img);

struct GpuMesh {
    std::weak_ptr<const Mesh> representative;  // one of the meshes with these contents
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    int users = 0;  // CPU meshes drawn through this copy
};

class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // The mesh's buffers; its vertex array also takes per-instance attributes 4..9 from
    // `instanceBuffer` (bound by the caller before drawing).
    // Equal contents give the same GpuMesh, whose address stays valid until collectGarbage().
    GpuMesh& mesh(const std::shared_ptr<const Mesh>& m, GLuint instanceBuffer);
    // A texture for a registry image (0 when there is none). `tiled` textures repeat and are
    // mipmapped (materials); others clamp to the edge (sprites, UI, glyphs).
    GLuint texture(TextureId id, bool tiled);
    // Drops the buffers of meshes nobody holds any more; when some went, hands the memory freed
    // since back to the system.
    void collectGarbage();
    // CPU meshes known, and the GL copies they share.
    size_t meshCount() const { return meshes_.size(); }
    size_t gpuMeshCount() const { return copies_.size(); }

private:
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
        int width = 0, height = 0, channels = 0;
    };
    struct Known {
        std::weak_ptr<const Mesh> source;
        GpuMesh* copy = nullptr;
    };
    GpuMesh& upload(const Mesh& m, GLuint instanceBuffer, GpuMesh& g);
    void release(Known& k);
    std::unordered_map<const Mesh*, Known> meshes_;
    std::unordered_multimap<uint64_t, GpuMesh> copies_;  // key: a hash of the contents
    std::unordered_map<uint64_t, GpuTexture> textures_;  // key: id × 2 + tiled
};

}  // namespace eng
