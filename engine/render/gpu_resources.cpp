#include "engine/render/gpu_resources.h"

#include <vector>

namespace eng {
namespace {

void releaseMesh(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertexBuffer);
    glDeleteBuffers(1, &g.indexBuffer);
    g = {};
}

}  // namespace

GpuResources::~GpuResources() {
    for (auto& [k, g] : meshes_) releaseMesh(g);
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
}

GpuMesh& GpuResources::mesh(const std::shared_ptr<const Mesh>& m, GLuint instanceBuffer) {
    auto it = meshes_.find(m.get());
    if (it != meshes_.end()) {
        if (it->second.source.lock() == m) return it->second;
        releaseMesh(it->second);  // the address now belongs to a different mesh
    }
    GpuMesh& g = meshes_[m.get()];
    g.source = m;
    // Interleaved: position 3, normal 3, uv 2, colour 4 floats.
    const size_t n = m->positions.size();
    std::vector<float> data;
    data.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = m->positions[i];
        const glm::vec3 nn = i < m->normals.size() ? m->normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < m->uvs.size() ? m->uvs[i] : glm::vec2(0);
        const glm::vec4 c = i < m->colors.size() ? m->colors[i] : glm::vec4(1);
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += size_t(sizes[a]);
    }
    glGenBuffers(1, &g.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
                 GL_STATIC_DRAW);
    g.indexCount = GLsizei(m->indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint a = 4; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return g;
}

GLuint GpuResources::texture(TextureId id, bool tiled) {
    CpuImage* img = TextureRegistry::instance().get(id);
    if (!img || img->width <= 0 || img->height <= 0 ||
        img->pixels.size() < size_t(img->width) * size_t(img->height) * size_t(img->channels))
        return 0;
    GpuTexture& t = textures_[uint64_t(id) * 2 + (tiled ? 1 : 0)];
    if (t.id && t.version == img->version) return t.id;
    const bool sameShape = t.id && t.width == img->width && t.height == img->height && t.channels == img->channels;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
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
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    t.version = img->version;
    t.width = img->width;
    t.height = img->height;
    t.channels = img->channels;
    return t.id;
}

void GpuResources::collectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            releaseMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
