/*
 * Makes GL copies of meshes and images on first use and hands the same ones out afterwards. A mesh
 * is found by its address, then by a hash of its contents, and is packed and uploaded when both
 * miss. Each copy counts the known addresses that point at it, and its GL objects go when
 * release() brings that to zero. Textures are kept per image and wrap mode. The destructor makes
 * GL calls too, so the context has to be current even then.
 */
#include "engine/render/gpu_resources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {
namespace {

void releaseMesh(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertexBuffer);
    glDeleteBuffers(1, &g.indexBuffer);
    g = {};
}

// T must be free of padding, whose bytes would be arbitrary. 0.0 and -0.0 compare equal but hash
// differently, so such meshes merely get separate copies.
template <class T>
void hashBytes(uint64_t& h, const std::vector<T>& v) {
    // FNV-1a over the raw bytes, the length first so that moving a boundary changes the hash.
    const auto mix = [&h](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    const size_t n = v.size();
    for (size_t i = 0; i < sizeof n; ++i) mix(uint8_t(n >> (8 * i)));
    const auto* bytes = reinterpret_cast<const uint8_t*>(v.data());
    for (size_t i = 0; i < n * sizeof(T); ++i) mix(bytes[i]);
}

uint64_t contentHash(const Mesh& m) {
    uint64_t h = 1469598103934665603ull;
    hashBytes(h, m.positions);
    hashBytes(h, m.normals);
    hashBytes(h, m.uvs);
    hashBytes(h, m.colors);
    hashBytes(h, m.indices);
    return h;
}

// Settles a hash match, so a vertex array added to Mesh has to be compared here as well as hashed
// above, or meshes that differ could share a copy.
bool sameContents(const Mesh& a, const Mesh& b) {
    return a.positions == b.positions && a.normals == b.normals && a.uvs == b.uvs && a.colors == b.colors &&
           a.indices == b.indices;
}

}  // namespace

PackedVertices packVertices(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                            const std::vector<glm::vec2>& uvs, const std::vector<glm::vec4>& colors,
                            size_t extraBytes) {
    PackedVertices v;
    // Stops at the first colour outside 0..1, which makes the whole mesh use floats; no colours at
    // all keeps bytes, filled with white below.
    for (size_t i = 0; i < colors.size() && v.byteColours; ++i)
        v.byteColours = glm::all(glm::greaterThanEqual(colors[i], glm::vec4(0.0f))) &&
                        glm::all(glm::lessThanEqual(colors[i], glm::vec4(1.0f)));
    // Position 12, normal 4 and uv 8 bytes come to 24, so with no extra bytes the stride is 28 or
    // 40.
    v.extraOffset = 24 + (v.byteColours ? 4 : 16);
    v.stride = v.extraOffset + extraBytes;
    const size_t n = positions.size();
    v.data.assign(n * v.stride, 0);
    // The mask cuts the two's complement to ten bits, so a negative value does not spill into its
    // neighbours: 1 gives 0x1ff and -1 gives -511, kept as 0x201.
    const auto snorm10 = [](float x) {
        return uint32_t(int32_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 511.0f))) & 0x3ffu;
    };
    for (size_t i = 0; i < n; ++i) {
        uint8_t* out = &v.data[i * v.stride];
        const glm::vec3 p = positions[i];
        const glm::vec3 nn = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < uvs.size() ? uvs[i] : glm::vec2(0);
        const glm::vec4 c = i < colors.size() ? colors[i] : glm::vec4(1);
        const uint32_t packed = snorm10(nn.x) | snorm10(nn.y) << 10 | snorm10(nn.z) << 20;
        std::memcpy(out, &p, 12);
        std::memcpy(out + 12, &packed, 4);
        std::memcpy(out + 16, &uv, 8);
        if (v.byteColours) {
            for (int k = 0; k < 4; ++k) out[24 + k] = uint8_t(std::lround(c[k] * 255.0f));
        } else {
            std::memcpy(out + 24, &c, 16);
        }
    }
    return v;
}

void uploadPackedVertices(GLuint buffer, const PackedVertices& v) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.data.size()), v.data.data(), GL_STATIC_DRAW);
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    const GLsizei s = GLsizei(v.stride);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    // A pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the bind above
    // has to come first. The offsets must match what packVertices() writes.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, at(0));
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, s, at(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, at(16));
    if (v.byteColours)
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, at(24));
    else
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, s, at(24));
}

PackedIndices uploadIndices(GLuint buffer, const std::vector<uint32_t>& indices, size_t vertexCount) {
    // The vertex array bound now remembers this binding, so drawing through it needs no index
    // buffer bound again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    if (vertexCount > 65536) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        return {GL_UNSIGNED_INT, 4};
    }
    const std::vector<uint16_t> shorts(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(shorts.size() * sizeof(uint16_t)), shorts.data(), GL_STATIC_DRAW);
    return {GL_UNSIGNED_SHORT, 2};
}

// An odd side above 1 drops its last row or column: a width of 5 gives 2, made from columns 0 to
// 3.
CpuImage halvedImage(const CpuImage& img) {
    CpuImage out;
    out.width = std::max(1, img.width / 2);
    out.height = std::max(1, img.height / 2);
    out.channels = img.channels;
    out.pixels.resize(size_t(out.width) * size_t(out.height) * size_t(img.channels));
    const size_t c = size_t(img.channels);
    const auto at = [&](int x, int y, size_t k) {
        return int(
            img.pixels[(size_t(std::min(y, img.height - 1)) * size_t(img.width) + size_t(std::min(x, img.width - 1))) *
                           c +
                       k]);
    };
    // Halfway between two bytes, rounded as the GL's own filtering rounds it, so that the levels
    // are the ones it would have made.
    const auto half = [](int a, int b) { return a + (((b - a) * 128 + 128) >> 8); };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (size_t k = 0; k < c; ++k) {
                // Rows 10, 13 and 20, 20 give 12 (11.5 rounds up) and 20, then 16; the exact mean
                // is 15.75.
                const int top = half(at(2 * x, 2 * y, k), at(2 * x + 1, 2 * y, k));
                const int bottom = half(at(2 * x, 2 * y + 1, k), at(2 * x + 1, 2 * y + 1, k));
                out.pixels[(size_t(y) * size_t(out.width) + size_t(x)) * c + k] = uint8_t(half(top, bottom));
            }
    return out;
}

GpuResources::~GpuResources() {
    for (auto& [k, g] : copies_) releaseMesh(g);
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
}

// Known keeps just a pointer to the copy, so the owning entry is searched for by address. The
// caller still has to erase or refill `k` itself.
void GpuResources::release(Known& k) {
    if (!k.copy) return;
    if (--k.copy->users == 0) {
        for (auto it = copies_.begin(); it != copies_.end(); ++it)
            if (&it->second == k.copy) {
                releaseMesh(it->second);
                copies_.erase(it);
                break;
            }
    }
    k.copy = nullptr;
}

GpuMesh& GpuResources::mesh(const std::shared_ptr<const Mesh>& m, GLuint instanceBuffer) {
    Known& known = meshes_[m.get()];
    if (known.copy) {
        if (known.source.lock() == m) return *known.copy;
        release(known);  // the address now belongs to a different mesh
    }
    known.source = m;
    const uint64_t hash = contentHash(*m);
    auto [first, last] = copies_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        GpuMesh& g = it->second;
        const std::shared_ptr<const Mesh> rep = g.representative.lock();
        // With no mesh left to compare against, the hash alone decides.
        if (rep && !sameContents(*rep, *m)) continue;
        // The copy outlived its representative; a live mesh in its place lets later hash matches
        // be compared in full again.
        if (!rep) g.representative = m;
        ++g.users;
        known.copy = &g;
        return g;
    }
    // An unordered_multimap keeps its elements in place when it rehashes, so the pointer stored in
    // `known` lasts until this entry is erased.
    GpuMesh& g = copies_.emplace(hash, GpuMesh{})->second;
    g.representative = m;
    g.users = 1;
    known.copy = &g;
    return upload(*m, instanceBuffer, g);
}

GpuMesh& GpuResources::upload(const Mesh& m, GLuint instanceBuffer, GpuMesh& g) {
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertexBuffer);
    uploadPackedVertices(g.vertexBuffer, packVertices(m.positions, m.normals, m.uvs, m.colors));
    glGenBuffers(1, &g.indexBuffer);
    g.indexType = uploadIndices(g.indexBuffer, m.indices, m.positions.size()).type;
    g.indexCount = GLsizei(m.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Attributes 4 to 9 advance once per instance instead of once per vertex; no pointers are set
    // for them here.
    for (GLuint a = 4; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return g;
}

GLuint GpuResources::texture(TextureId id, bool tiled) {
    TextureRegistry& registry = TextureRegistry::instance();
    // Wrap and filter belong to the texture object, so the two uses of an image need separate
    // ones: id 5 has key 10 clamped and 11 tiled.
    const uint64_t key = uint64_t(id) * 2 + (tiled ? 1 : 0);
    // The copy made already needs no pixels: a made-on-use image keeps none once uploaded.
    if (const CpuImage* known = registry.peek(id)) {
        auto found = textures_.find(key);
        if (found != textures_.end() && found->second.id && found->second.version == known->version)
            return found->second.id;
    }
    const CpuImage* img = registry.get(id);
    if (!img || img->width <= 0 || img->height <= 0 ||
        img->pixels.size() < size_t(img->width) * size_t(img->height) * size_t(img->channels))
        return 0;
    GpuTexture& t = textures_[key];
    const bool sameShape = t.id && t.width == img->width && t.height == img->height && t.channels == img->channels;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are tightly packed: under GL's default alignment of 4, a one-channel row 5 wide would
    // be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = img->channels == 1 ? GL_RED : GL_RGBA;
    const GLint internal = img->channels == 1 ? GL_R8 : GL_RGBA8;
    if (sameShape)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img->width, img->height, format, GL_UNSIGNED_BYTE, img->pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, internal, img->width, img->height, 0, format, GL_UNSIGNED_BYTE,
                     img->pixels.data());
    const GLint wrap = tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (tiled) {
        CpuImage level;
        // The first pass tests the image and later ones the last level made, ending once a 1×1
        // level is uploaded: 8×2 gives 4×1, 2×1, 1×1. The mipmap filter needs the full chain, or
        // the texture counts as incomplete.
        for (GLint n = 1; n == 1 ? img->width > 1 || img->height > 1 : level.width > 1 || level.height > 1; ++n) {
            level = halvedImage(n == 1 ? *img : level);
            glTexImage2D(GL_TEXTURE_2D, n, internal, level.width, level.height, 0, format, GL_UNSIGNED_BYTE,
                         level.pixels.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    t.version = img->version;
    t.width = img->width;
    t.height = img->height;
    t.channels = img->channels;
    // Comes last because the upload and the mip levels read these pixels.
    registry.dropPixels(id);
    return t.id;
}

void GpuResources::collectGarbage() {
    [[maybe_unused]] const size_t copiesBefore = copies_.size();  // read only where the heap can be trimmed
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            // Released before the erase, which discards the pointer to the copy; without it
            // `users` would never reach 0 and the buffers would stay.
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
#if defined(__GLIBC__)
    // Copies go when the scene that drew them has gone, a level load or a restart: the memory the
    // old scene and its GL copies held is then handed back to the system, or the allocator keeps
    // it and each load leaves the game bigger.
    if (copies_.size() < copiesBefore) malloc_trim(0);
#endif
}

}  // namespace eng
