/*
 * Turns sound clip names into short on-screen texts that expire by themselves. The static entry
 * points find the live component through instance, look the clip up in a fixed table and pass a
 * match to show, which fills the plate and sets a deadline; update hides the plate once that
 * passes.
 */
#include "game/settings/captions.h"

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/core/player_settings.h"
#include "game/settings/overlay_plate.h"

eng::Ref<Captions> Captions::instance;

namespace {

struct Caption {
    const char* clip;
    const char* text;
};
constexpr Caption kCaptions[] = {
    {"EvilLaugh", "[a monster laughs]"},
    {"Door", "[a door creaks open]"},
    {"IncorectPassword", "[wrong code: buzz]"},
    {"death", "[a monster dies]"},
    {"MagicSound", "[magic shimmer]"},
    // A monster on its way.
    {"MonsterStep", "[heavy footsteps]"},
    {"MonsterGrunt", "[a monster grunts]"},
    {"Heartbeat", "[your heart pounds]"},
    {"ChaseMusic", "[chase music: a monster is after you]"},
    {"Explosion", "[an explosion]"},
    {"BulletHit", "[a bullet strikes]"},
};

// At the bottom, just above the banner strip's zone.
constexpr OverlayPlateLook kLook{{0.5f, 0.0f}, {1000.0f, 84.0f}, {0.0f, 160.0f}, 0.75f, 20.0f, 44.0f};

}  // namespace

std::string Captions::captionFor(const std::string& clipName) {
    // The match is exact and case-sensitive, so a clip must be spelled here just as the caller
    // names it.
    for (const Caption& c : kCaptions)
        if (clipName == c.clip) return c.text;
    return "";
}

void Captions::heard(const std::string& clipName) { heardFrom(clipName, ""); }

void Captions::heardFrom(const std::string& clipName, const std::string& where) {
    Captions* captions = instance.get();
    if (!captions || !PlayerSettings::shared().on(Setting::Captions)) return;
    std::string caption = captionFor(clipName);
    if (caption.empty()) return;
    // The place goes inside the closing bracket: "[an explosion]" heard from "ahead" becomes "[an
    // explosion, ahead]".
    if (!where.empty() && caption.back() == ']') caption.insert(caption.size() - 1, ", " + where);
    captions->show(caption);
}

void Captions::awake() {
    instance = this;
    text = &makeOverlayPlate(gameObject(), "Caption", kLook);
    // update hides this parent, not the text alone, so the shade goes with the words.
    plate = text->gameObject().parent();
}

void Captions::show(const std::string& caption) {
    if (eng::Text* t = text.get()) t->text = caption;
    if (eng::GameObject* p = plate.get()) p->setActive(true);
    // A new caption replaces the old one and restarts the wait: shown at 10.0 s and again at 11.5
    // s, the plate stays until 13.5 s. Unscaled time keeps it expiring while the game is paused.
    shownUntil_ = eng::time().unscaledTime + kSeconds;
    eng::log("Caption: " + caption);
}

void Captions::update() {
    if (eng::GameObject* p = plate.get(); p && p->activeSelf() && eng::time().unscaledTime >= shownUntil_)
        p->setActive(false);
}
