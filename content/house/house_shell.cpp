// The house itself: floors, brick outside and plaster inside, door and window openings, the
// ceiling, a tiled gable roof with a chimney, a lamp in each room, the sun, sky and a light fog.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/house/house_data.h"
#include "content/house/house_kit.h"
#include "content/house/house_steps.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/physics/box_collider.h"
#include "engine/render/directional_light.h"
#include "engine/render/point_light.h"
#include "engine/render/render_settings.h"

namespace house {
namespace {

using eng::ProceduralTexture;

constexpr int kPaneLayer = 2;  // "Ignore Raycast"
constexpr glm::vec4 kBrickTint{0.93f, 0.78f, 0.70f, 1.0f};
constexpr glm::vec4 kPlaster{0.95f, 0.91f, 0.82f, 1.0f};
constexpr glm::vec4 kTrim{0.97f, 0.97f, 0.95f, 1.0f};
constexpr glm::vec4 kRoofTint{0.80f, 0.38f, 0.26f, 1.0f};

using Opening = PlanOpening;

class ShellBuilder {
public:
    ShellBuilder(eng::Scene& s, const HousePlan& plan) : s_(s), plan_(plan) {
        root_ = &s.create("House");
        walls_ = &s.create("Walls", root_);
        // Walls block agents and are never walked on (their tops are thin anyway).
        walls_->addComponent<eng::NavMeshModifier>().mode = eng::NavMeshModifier::Mode::Obstacle;
    }

    // A wall and its openings: solid pieces between and above (and below a window) the holes.
    void wall(const PlanWall& w) {
        const std::string& name = w.name;
        const bool alongX = w.alongX;
        const float line = w.line, from = w.from, to = w.to;
        const int outerSide = w.outside;
        std::vector<Opening> holes = w.openings;
        std::sort(holes.begin(), holes.end(), [](const Opening& a, const Opening& b) { return a.center < b.center; });
        float at = from;
        for (const Opening& h : holes) {
            const float a = h.center - h.width * 0.5f, b = h.center + h.width * 0.5f;
            piece(name, alongX, line, at, a, 0.0f, kWallHeight, outerSide);
            if (h.bottom > 0.0f) piece(name, alongX, line, a, b, 0.0f, h.bottom, outerSide);
            piece(name, alongX, line, a, b, h.top, kWallHeight, outerSide);
            frame(alongX, line, a, b, h, outerSide);
            at = b;
        }
        piece(name, alongX, line, at, to, 0.0f, kWallHeight, outerSide);
    }

    void floors() {
        auto plane = [&](ProceduralTexture t, const Area& a, glm::vec4 tint, float y, float scale = 1.0f) {
            const glm::vec2 size = a.max - a.min;
            batch_.add(t, eng::MeshBuilder::plane(size.x, size.y), place(a.center(y)), tint, scale);
        };
        for (const PlanRoom& room : plan_.rooms)
            plane(room.floor == FloorKind::Tiles ? ProceduralTexture::Tiles : ProceduralTexture::Wood, room.area,
                  glm::vec4(room.tint, 1.0f), 0.02f, room.textureScale);
        // The hall's runner is laid with the hall's furniture (house_props.cpp).
        // Thresholds under the inner doorways, so the floors meet cleanly below the walls, then
        // concrete porch slabs outside the outer ones.
        for (bool outer : {false, true})
            for (const PlanWall& w : plan_.walls)
                for (const Opening& o : w.openings) {
                    if (o.window || (w.outside != 0) != outer) continue;
                    auto size = [&](float along, float y, float across) {
                        return w.alongX ? glm::vec3(along, y, across) : glm::vec3(across, y, along);
                    };
                    if (!outer) {
                        batch_.box(ProceduralTexture::None, w.at(o.center, 0.015f),
                                   size(o.width, 0.03f, kWallThickness), {0.55f, 0.40f, 0.28f, 1.0f});
                        continue;
                    }
                    glm::vec3 slab = w.at(o.center, 0.04f);
                    (w.alongX ? slab.z : slab.x) += w.outside * 1.4f;
                    batch_.box(ProceduralTexture::None, slab, size(4.0f, 0.08f, 2.6f), {0.72f, 0.71f, 0.68f, 1.0f});
                }
        // The ceiling: one plane facing down.
        const Area& house = plan_.outline;
        batch_.add(ProceduralTexture::None,
                   eng::MeshBuilder::plane(house.max.x - house.min.x, house.max.y - house.min.y),
                   place(house.center(kWallHeight), {180.0f, 0.0f, 0.0f}), kTrim);
    }

    void roof() {
        const float west = plan_.outline.min.x, east = plan_.outline.max.x;
        const float back = plan_.outline.min.y, front = plan_.outline.max.y;
        const float middleX = (west + east) * 0.5f;
        const float overhang = 0.8f, rise = 5.0f;
        const float halfDepth = (front - back) * 0.5f + overhang;
        const float ridgeZ = (front + back) * 0.5f;
        const float slope = std::sqrt(halfDepth * halfDepth + rise * rise);
        const float angle = glm::degrees(std::atan2(rise, halfDepth));
        const float length = east - west + 2.0f * overhang;
        const float eaveY = kWallHeight - rise * overhang / halfDepth + 0.02f;
        for (int side : {1, -1}) {
            const glm::vec3 c{middleX, eaveY + rise * 0.5f + 0.08f, ridgeZ + side * halfDepth * 0.5f};
            batch_.add(ProceduralTexture::Tiles, eng::MeshBuilder::box({length, 0.16f, slope}),
                       place(c, {side * angle, 0.0f, 0.0f}), kRoofTint, 0.5f);
            // Fascia boards along the eaves.
            batch_.box(ProceduralTexture::None, {middleX, eaveY - 0.02f, ridgeZ + side * halfDepth},
                       {length, 0.22f, 0.06f}, kTrim);
        }
        batch_.box(ProceduralTexture::None, {middleX, eaveY + rise + 0.16f, ridgeZ}, {length, 0.14f, 0.22f},
                   {0.55f, 0.24f, 0.17f, 1.0f});
        // Gable ends above the side walls, brick like the walls below.
        const float gableRise = rise * (halfDepth - overhang) / halfDepth;
        for (float x : {west, east})
            batch_.add(ProceduralTexture::Brick, gablePrism(front - back, gableRise, kWallThickness),
                       place({x, kWallHeight, ridgeZ}), kBrickTint);
        // A chimney on the back slope.
        const glm::vec2 chimney = plan_.chimney;
        batch_.box(ProceduralTexture::Brick, {chimney.x, kWallHeight + rise * 0.75f, chimney.y}, {1.2f, 3.6f, 1.2f},
                   {0.85f, 0.62f, 0.55f, 1.0f});
        batch_.box(ProceduralTexture::None, {chimney.x, kWallHeight + rise * 0.75f + 1.85f, chimney.y},
                   {1.4f, 0.16f, 1.4f}, {0.45f, 0.42f, 0.40f, 1.0f});
    }

    // A hanging lamp: a shade with a glowing bulb and the point light below the ceiling.
    void lamp(const PlanLamp& l) {
        const glm::vec3 at = l.position;
        auto& go = s_.create(l.name, root_);
        go.transform().setPosition(at);
        auto& light = go.addComponent<eng::PointLight>();
        light.range = l.range;
        light.intensity = l.intensity;
        light.color = l.colour;
        batch_.add(ProceduralTexture::None, eng::MeshBuilder::cylinder(0.015f, kWallHeight - at.y - 0.1f, 6),
                   place({at.x, (kWallHeight + at.y + 0.1f) * 0.5f, at.z}), {0.2f, 0.2f, 0.2f, 1.0f});
        batch_.add(ProceduralTexture::None, eng::MeshBuilder::cone(0.32f, 0.26f, 14), place(at + glm::vec3(0, 0.1f, 0)),
                   {0.96f, 0.90f, 0.70f, 1.0f});
        bulbs_.push_back({eng::MeshBuilder::sphere(0.09f, 10, 8), place(at), glm::vec4(1.0f)});
    }

    void lightsAndSky() {
        auto& look = s_.create("RenderSettings").addComponent<eng::RenderSettings>();
        look.look.fog = true;
        look.look.fogStart = 70.0f;
        look.look.fogEnd = 240.0f;
        look.look.ambientSky = {0.50f, 0.54f, 0.62f};
        look.look.ambientGround = {0.34f, 0.31f, 0.27f};
        look.look.shadowDistance = 60.0f;
        auto& sun = s_.create("Sun");
        // From the south-west, high enough to light the front wall and throw soft-long shadows.
        sun.transform().setLocalEulerAngles({-48.0f, 28.0f, 0.0f});
        auto& dl = sun.addComponent<eng::DirectionalLight>();
        dl.intensity = 1.0f;
        dl.shadows = true;
    }

    void finish() {
        batch_.emit(s_, *root_, "House");
        if (!glass_.empty())
            mergedObject(s_, *root_, "WindowGlass", glass_, eng::Material::color({0.62f, 0.80f, 0.95f, 0.38f}));
        if (!bulbs_.empty()) {
            eng::Material glow = eng::Material::color({1.0f, 0.95f, 0.8f, 1.0f});
            glow.emission = {1.4f, 1.2f, 0.8f};
            mergedObject(s_, *root_, "LampBulbs", bulbs_, glow);
        }
    }

private:
    // One solid piece of wall from a to b along it, y0 to y1 high: a collider, and brick and
    // plaster skins (plaster on both faces of an inner wall).
    void piece(const std::string& name, bool alongX, float line, float a, float b, float y0, float y1, int outerSide) {
        if (b - a < 0.01f || y1 - y0 < 0.01f) return;
        const float mid = (a + b) * 0.5f, len = b - a, h = y1 - y0, yc = (y0 + y1) * 0.5f;
        auto center = [&](float across) {
            return alongX ? glm::vec3(mid, yc, line + across) : glm::vec3(line + across, yc, mid);
        };
        auto size = [&](float thick) { return alongX ? glm::vec3(len, h, thick) : glm::vec3(thick, h, len); };
        solidBox(s_, *walls_, name + std::to_string(pieces_++), center(0.0f), size(kWallThickness));
        // Skirting boards along the foot of every indoor face.
        if (y0 == 0.0f)
            for (int face : {-1, 1}) {
                if (face == outerSide) continue;
                const float across = face * (kWallThickness * 0.5f + 0.01f);
                glm::vec3 c = center(across), sz = size(0.02f);
                c.y = 0.06f;
                sz.y = 0.12f;
                batch_.box(ProceduralTexture::None, c, sz, {0.60f, 0.45f, 0.32f, 1.0f});
            }
        if (outerSide == 0) {
            batch_.box(ProceduralTexture::None, center(0.0f), size(kWallThickness), kPlaster);
            return;
        }
        const float brick = 0.12f, plaster = kWallThickness - brick;
        batch_.add(ProceduralTexture::Brick, eng::MeshBuilder::box(size(brick)),
                   place(center(outerSide * (kWallThickness - brick) * 0.5f)), kBrickTint);
        batch_.box(ProceduralTexture::None, center(-outerSide * (kWallThickness - plaster) * 0.5f), size(plaster),
                   kPlaster);
    }

    // White trim round an opening; a window also gets a sill, a cross bar and a pane of glass.
    void frame(bool alongX, float line, float a, float b, const Opening& h, int outerSide) {
        const float t = 0.07f, depth = kWallThickness + 0.04f;
        auto at = [&](float along, float y, float across = 0.0f) {
            return alongX ? glm::vec3(along, y, line + across) : glm::vec3(line + across, y, along);
        };
        auto size = [&](float along, float y, float across) {
            return alongX ? glm::vec3(along, y, across) : glm::vec3(across, y, along);
        };
        const float hgt = h.top - h.bottom, yc = (h.top + h.bottom) * 0.5f;
        batch_.box(ProceduralTexture::None, at(a + t * 0.5f, yc), size(t, hgt, depth), kTrim);
        batch_.box(ProceduralTexture::None, at(b - t * 0.5f, yc), size(t, hgt, depth), kTrim);
        batch_.box(ProceduralTexture::None, at((a + b) * 0.5f, h.top - t * 0.5f), size(b - a, t, depth), kTrim);
        if (!h.window) return;
        batch_.box(ProceduralTexture::None, at((a + b) * 0.5f, h.bottom + 0.03f, outerSide * 0.08f),
                   size(b - a + 0.16f, 0.06f, depth + 0.12f), kTrim);
        batch_.box(ProceduralTexture::None, at((a + b) * 0.5f, yc), size(b - a, 0.05f, 0.08f), kTrim);
        batch_.box(ProceduralTexture::None, at((a + b) * 0.5f, yc), size(0.05f, hgt, 0.08f), kTrim);
        glass_.push_back({eng::MeshBuilder::box(size(b - a - 0.1f, hgt - 0.1f, 0.03f)), place(at((a + b) * 0.5f, yc)),
                          glm::vec4(1.0f)});
        // The pane is solid to what asks whether a thing is in plain sight, so nothing indoors is
        // used from the yard through it; shots and the sight ray ignore the layer and fly through.
        solidBox(s_, *walls_, "WindowPane" + std::to_string(pieces_++), at((a + b) * 0.5f, yc), size(b - a, hgt, 0.03f))
            .setLayer(kPaneLayer);
    }

    eng::Scene& s_;
    const HousePlan& plan_;
    eng::GameObject* root_ = nullptr;
    eng::GameObject* walls_ = nullptr;
    MeshBatch batch_;
    std::vector<eng::MeshPart> glass_;
    std::vector<eng::MeshPart> bulbs_;
    int pieces_ = 0;
};

}  // namespace

void buildShell(eng::Scene& s) {
    const HousePlan& plan = loadHouseData().house;
    ShellBuilder b(s, plan);
    for (const PlanWall& w : plan.walls) b.wall(w);
    b.floors();
    b.roof();
    for (const PlanLamp& l : plan.lamps) b.lamp(l);
    b.lightsAndSky();
    b.finish();
}

}  // namespace house
