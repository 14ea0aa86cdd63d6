// "GamePlay" for now: a simple lit room with the level's name, built in several steps so the
// loading screen has progress to show. The house and its levels replace it.
#include "content/gameplay_placeholder.h"
#include "content/menu_style.h"
#include "content/scene_builders.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"
#include "engine/render/render_settings.h"

using namespace menu_style;

namespace {

void solid(eng::Scene& s, const std::string& name, std::shared_ptr<const eng::Mesh> mesh, eng::Material mat,
           glm::vec3 position, eng::GameObject* parent = nullptr) {
    auto& go = s.create(name, parent);
    go.transform().setLocalPosition(position);
    go.addComponent<eng::MeshRenderer>(std::move(mesh), mat);
}

void buildRoom(eng::Scene& s) {
    auto& room = s.create("Room");
    solid(s, "Floor", eng::MeshBuilder::plane(10.0f, 10.0f),
          eng::Material::textured(eng::ProceduralTexture::Wood, glm::vec4(1.0f), 1.0f), {0.0f, 0.0f, 0.0f}, &room);
    auto wallColor = eng::Material::color({0.86f, 0.80f, 0.70f, 1.0f});
    solid(s, "WallBack", eng::MeshBuilder::box({10.0f, 3.0f, 0.2f}), wallColor, {0.0f, 1.5f, -5.0f}, &room);
    solid(s, "WallLeft", eng::MeshBuilder::box({0.2f, 3.0f, 10.0f}), wallColor, {-5.0f, 1.5f, 0.0f}, &room);
    solid(s, "WallRight", eng::MeshBuilder::box({0.2f, 3.0f, 10.0f}), wallColor, {5.0f, 1.5f, 0.0f}, &room);
}

void buildFurniture(eng::Scene& s) {
    auto& furniture = s.create("Furniture");
    auto wood = eng::Material::color({0.55f, 0.35f, 0.20f, 1.0f});
    solid(s, "TableTop", eng::MeshBuilder::roundedBox({2.0f, 0.1f, 1.0f}, 0.03f), wood, {0.0f, 0.8f, -2.0f},
          &furniture);
    for (int i = 0; i < 4; ++i)
        solid(s, "TableLeg" + std::to_string(i), eng::MeshBuilder::box({0.1f, 0.8f, 0.1f}), wood,
              {i % 2 ? 0.9f : -0.9f, 0.4f, i / 2 ? -1.6f : -2.4f}, &furniture);
    solid(s, "Sofa", eng::MeshBuilder::roundedBox({2.6f, 0.8f, 1.0f}, 0.15f),
          eng::Material::textured(eng::ProceduralTexture::Fabric, {0.75f, 0.25f, 0.22f, 1.0f}), {-2.5f, 0.4f, -4.2f},
          &furniture);
    solid(s, "Box", eng::MeshBuilder::box({0.7f, 0.5f, 0.5f}), eng::Material::textured(eng::ProceduralTexture::Wood),
          {3.2f, 0.25f, -3.5f}, &furniture);
}

void buildLights(eng::Scene& s) {
    auto& look = s.create("RenderSettings").addComponent<eng::RenderSettings>();
    look.look.fog = false;
    auto& sun = s.create("Sun");
    sun.transform().setLocalEulerAngles({-50.0f, 30.0f, 0.0f});
    sun.addComponent<eng::DirectionalLight>().intensity = 0.9f;
    auto& lamp = s.create("Lamp");
    lamp.transform().setLocalPosition({0.0f, 2.6f, -2.0f});
    lamp.addComponent<eng::PointLight>().range = 7.0f;
    auto& cam = s.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0.0f, 1.7f, 3.5f});
    cam.transform().setLocalEulerAngles({-12.0f, 0.0f, 0.0f});
    cam.addComponent<eng::Camera>();
}

void buildOverlay(eng::Scene& s) {
    auto& controller = s.create("GamePlayPlaceholder").addComponent<GamePlayPlaceholder>();
    auto& ui = canvas(s);
    title(s, ui, "GamePlay", 120.0f, {0.0f, -40.0f});
    auto& level = widget(s, ui, "levelText", {0.5f, 1.0f}, {900.0f, 80.0f}, {0.0f, -210.0f});
    auto& t = text(level, "", 56.0f, kText, eng::TextAlign::MiddleCenter, true);
    t.shadow = true;
    controller.levelText = &t;
    button(s, ui, "MainMenuBtn", "MENU", controller, "MainMenuBtn", {0.0f, 1.0f}, {240.0f, 100.0f}, {40.0f, -40.0f},
           kNeutral, eng::OpArg::none(), 46.0f);
}

}  // namespace

void addGamePlaySceneSteps(eng::SceneRecipe& r) {
    r.step("room", buildRoom);
    r.step("furniture", buildFurniture);
    r.step("lights", buildLights);
    r.step("overlay", buildOverlay);
}
