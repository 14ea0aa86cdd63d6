#pragma once
// Puts the advert kit into the first scene:
//   - "ServerIntegrationManager" (under `parent`, or at the root): starts the download of the
//     remote advert configuration when it is created, before anything in the scene starts;
//   - "MonetizationManager" (always a root object, since it persists across scene loads): the
//     mediation manager, which starts the networks once the configuration is in.
// Also installs the advert networks' stand-ins on the current engine with adSettings(). Call it
// from the first scene's builder, after the app has set adSettings().
namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace sdk {
struct AdRuntimeSettings;
}

namespace AdMediation {

class MonetizationManager;
struct AdSettings;

MonetizationManager& addAdvertKit(eng::Scene& scene, eng::GameObject* parent = nullptr);

// The pieces addAdvertKit is made of, for tools and tests that build their own.
sdk::AdRuntimeSettings runtimeSettingsFrom(const AdSettings& settings);
void applyAdSettings(MonetizationManager& manager, const AdSettings& settings);

}  // namespace AdMediation
