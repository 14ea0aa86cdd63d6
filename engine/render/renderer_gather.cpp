#include <algorithm>
#include <chrono>
#include <cstring>
#include <glm/gtc/packing.hpp>

#include "engine/render/point_light.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/renderer_gl.h"

namespace eng {

// Every usable mesh renderer as a draw item with its world matrix and bounding sphere.
void Renderer::Gl::gather(const FrameView& f) {
    items.clear();
    for (auto& [r, b] : bakes)
        if (b.pending.valid() && b.pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            b.done = b.pending.get();
            --bakesInFlight;
        }
    allLamps.clear();
    for (PointLight* p : PointLight::all()) {
        if (!usable(*p) || p->range <= 0 || p->intensity <= 0) continue;
        allLamps.push_back({p->transform().position(), p->range, p->color * p->intensity});
    }
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (!isUsableMesh(*r)) continue;
        DrawItem item;
        item.mesh = &resources.mesh(r->mesh, instanceBuffer);
        item.shadowMesh =
            r->shadowMesh && !r->shadowMesh->indices.empty() ? &resources.mesh(r->shadowMesh, instanceBuffer) : nullptr;
        item.texture = ProceduralTextures::id(r->material.texture);
        item.instance.model = r->transform().localToWorld();
        item.instance.color = r->material.baseColor;
        item.instance.emission = glm::vec4(r->material.emission, r->material.textureScale);
        const glm::mat4& m = item.instance.model;
        const float scale =
            std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        item.sphere =
            glm::vec4(glm::vec3(m * glm::vec4(r->mesh->bounds.center(), 1.0f)), r->mesh->bounds.radius() * scale);
        item.castShadows = r->castShadows;
        item.transparent = r->material.baseColor.a < 0.999f;
        MeshRenderer::Motion& motion = r->motion;
        if (!motion.seen || motion.lastWorld != m) {
            if (motion.seen) motion.movedFrame = f.frame;
            motion.lastWorld = m;
            motion.seen = true;
        }
        item.moving = motion.movedFrame != 0 && f.frame - motion.movedFrame < kStillFrames;
        item.baked = r->isStatic && !item.transparent && !item.moving ? bakedFor(*r, m, item.sphere, f) : nullptr;
        item.stillCaster = r->isStatic && !item.moving && item.castShadows && !item.transparent;
        item.source = r;
        item.distance = glm::length(glm::vec3(item.sphere) - f.cameraPos);
        items.push_back(item);
    }
    if (f.frame % kBakeKeepFrames == 0) {
        for (auto it = bakes.begin(); it != bakes.end();) {
            if (f.frame - it->second.usedFrame > kBakeKeepFrames && !it->second.pending.valid()) {
                releaseBake(it->second);
                it = bakes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// The baked copy of a still static mesh for the light in force, or nullptr while there is none
// (drawn per pixel meanwhile): a bake starts on a worker when the light or the place changed and
// has held for a frame, and its result is taken up in the first frame after it is done. A light
// that keeps changing (a lamp that moves) leaves the mesh lit per pixel.
const BakedDraw* Renderer::Gl::bakedFor(const MeshRenderer& r, const glm::mat4& world, const glm::vec4& sphere,
                                        const FrameView& f) {
    const uint64_t frame = f.frame;
    BakedDraw& b = bakes[&r];
    b.usedFrame = frame;
    const RenderLook& look = f.look;
    // The key covers the mesh and its place as well as the light.
    const Mesh* mesh = r.mesh.get();
    uint64_t key = hashBytes(kHashSeed, &mesh, sizeof mesh);
    key = hashBytes(key, &world, sizeof world);
    key = hashBytes(key, &look.ambientSky, sizeof look.ambientSky);
    key = hashBytes(key, &look.ambientGround, sizeof look.ambientGround);
    BakeLighting lighting;
    lighting.ambientSky = look.ambientSky;
    lighting.ambientGround = look.ambientGround;
    for (const BakeLamp& l : allLamps) {
        const glm::vec3 d = l.position - glm::vec3(sphere);
        const float reach = l.range + sphere.w;
        if (glm::dot(d, d) >= reach * reach) continue;
        lighting.lamps.push_back(l);
        key += hashBytes(kHashSeed, &l, sizeof l);  // a sum: the lamps' order does not matter
    }
    key |= 1;  // never 0, which stands for none seen
    if (key != b.seenKey) {
        b.seenKey = key;
        b.seenSince = frame;
    }
    if (b.done) {
        // A bake for an old place or light is dropped; the next one is started below.
        if (b.pendingKey == key && b.pendingMesh == r.mesh && !b.done->indices.empty()) {
            uploadBake(b, *b.done);
            b.lightKey = key;
            b.sunKey = b.pendingSunKey;
            b.mesh = b.pendingMesh;
            b.ready = true;
        }
        b.done.reset();
        b.pendingMesh.reset();
    }
    const bool current = b.ready && b.lightKey == key && b.mesh.lock() == r.mesh;
    // A bake for the light in force whose sun classes are for another occlusion (or none) is
    // drawn on, looking the sun's shadow up per pixel, while it is baked again for this one.
    if (current && (b.sunKey == sunKey || !sunOcclusion)) return &b;
    // The light must have held for a frame, so that a lamp that moves every frame is not baked
    // again and again.
    if (!b.pending.valid() && !b.done && frame != b.seenSince && bakesInFlight < kBakesInFlight) {
        ++bakesInFlight;
        b.pendingKey = key;
        b.pendingSunKey = sunOcclusion ? sunKey : 0;
        if (sunOcclusion) sunUsedFrame = frame;
        sunWanted = sunWanted || (!sunOcclusion && sunKey != 0);
        b.pendingMesh = r.mesh;
        b.pending =
            std::async(std::launch::async, [mesh = r.mesh, world, lighting = std::move(lighting), sun = sunOcclusion] {
                BakeOptions options;
                options.sun = sun.get();
                return bakeLighting(*mesh, world, lighting, options);
            });
    }
    return current ? &b : nullptr;
}

// The mesh's packed vertices (gpu_resources.h) with the light in 3 half floats after them;
// attributes 8 and 9 (colour and emission of the instance) come from the instance buffer.
void Renderer::Gl::uploadBake(BakedDraw& b, const BakedMesh& m) {
    PackedVertices v = packVertices(m.positions, m.normals, m.uvs, m.colors, 8);
    for (size_t i = 0; i < m.light.size(); ++i) {
        const uint16_t half[3] = {uint16_t(glm::packHalf1x16(m.light[i].r)), uint16_t(glm::packHalf1x16(m.light[i].g)),
                                  uint16_t(glm::packHalf1x16(m.light[i].b))};
        std::memcpy(&v.data[i * v.stride + v.extraOffset], half, sizeof half);
    }
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vertexBuffer);
        glGenBuffers(1, &b.indexBuffer);
    }
    glBindVertexArray(b.vao);
    uploadPackedVertices(b.vertexBuffer, v);
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 3, GL_HALF_FLOAT, GL_FALSE, GLsizei(v.stride), reinterpret_cast<void*>(v.extraOffset));
    const PackedIndices indices = uploadIndices(b.indexBuffer, m.indices, m.positions.size());
    b.indexType = indices.type;
    b.indexSize = indices.size;
    b.cells = m.cells;
    b.surfaces = m.surfaces;
    for (GLuint a : {8u, 9u}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

}  // namespace eng
