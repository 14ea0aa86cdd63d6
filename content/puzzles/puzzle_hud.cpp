// The puzzle widgets of the gameplay HUD: the pictures of the code papers found, the search spots'
// buttons, the van's keypad, the rescue, use, fire and gun buttons, and the find-the-key picture.
// Everything sits on the HUD canvas ("MainPanel/HUD"), right of the screen's middle and above the
// player's run button, clear of the banner strip at the bottom centre. The buttons carry their
// bindings, so scripts press them as a player taps them.
#include <cassert>
#include <string>

#include "content/levels/level_parts.h"
#include "content/levels/level_ui_kit.h"
#include "content/menus/menu_style.h"
#include "content/puzzles/puzzle_paper_art.h"
#include "content/puzzles/puzzle_parts.h"
#include "engine/ui/rect_transform.h"
#include "game/core/button_click.h"
#include "game/puzzles/lock_system.h"
#include "game/puzzles/open_door.h"
#include "game/puzzles/player_manager.h"
#include "game/puzzles/rescue_guide.h"
#include "game/puzzles/search_spots.h"

using namespace menu_style;

namespace puzzles {
namespace {

// Canvas units of the 1920 x 1080 box.
constexpr glm::vec2 kPaperSize{340.0f, 104.0f};
constexpr glm::vec2 kActionSize{470.0f, 124.0f};
constexpr glm::vec2 kActionAt{-50.0f, 290.0f};  // from the bottom-right corner
constexpr glm::vec2 kKeySize{180.0f, 108.0f};

eng::GameObject& hud(eng::Scene& s) { return *s.findPath(level::kHudPath); }

// A picture of a found paper: a slip with its code large enough to type from. Papers may be found
// in any order and several held at once, so each has its own place in a column down the left, in
// the codes' order, where every code in hand stays readable. The image the panels switch is the
// picture's own (its rim).
eng::Image& paperPicture(eng::Scene& s, eng::GameObject& parent, const char* name, int step) {
    auto& go = widget(s, parent, name, {0.0f, 1.0f}, kPaperSize, {30.0f, -30.0f - (kPaperSize.y + 10.0f) * step});
    auto& picture = image(go, {0.42f, 0.33f, 0.22f, 1.0f}, 10.0f);
    auto& slip = fill(s, go, "Slip", 4.0f);
    image(slip, kPaper, 7.0f);
    auto& rule = widget(s, slip, "Rule", {0.5f, 0.0f}, {kPaperSize.x - 24.0f, 2.0f}, {0.0f, 14.0f});
    image(rule, kPaperRule);
    auto& label = widget(s, slip, "Step", {0.0f, 0.5f}, {110.0f, 60.0f}, {14.0f, 0.0f});
    text(label, "CODE " + std::to_string(step + 1), 26.0f, kRedInk, eng::TextAlign::MiddleCenter, true);
    auto& code = widget(s, slip, "Code", {1.0f, 0.5f}, {190.0f, 72.0f}, {-16.0f, 0.0f});
    auto& digits = text(code, LockSystem::kCodes[step], 62.0f, kInk, eng::TextAlign::MiddleCenter, true);
    digits.wrap = false;
    go.setActive(false);
    return picture;
}

// A search or rescue action: a big orange button in the action slot, hidden until offered.
eng::Button& action(eng::Scene& s, eng::GameObject& parent, const char* name, const char* label, eng::Component& target,
                    const char* op) {
    auto& b = button(s, parent, name, label, target, op, {1.0f, 0.0f}, kActionSize, kActionAt, kAction,
                     eng::OpArg::none(), 44.0f);
    b.onClick.push_back(PlayButtonClick);
    b.gameObject().setActive(false);
    return b;
}

template <class T>
T& componentAt(eng::Scene& s, const char* path) {
    eng::GameObject* go = s.findPath(path);
    T* c = go ? go->getComponent<T>() : nullptr;
    assert(c && "the puzzle HUD binds to components the props step made");
    return *c;
}

// The keypad: a shade over the screen with the keypad's window on a frame (the window shakes on a
// wrong code), the display, ten digits, delete, OK and close.
void keypad(eng::Scene& s, eng::GameObject& parent, LockSystem& lock) {
    // The van's button comes first, so the shade dims it with the rest of the HUD.
    auto& open = action(s, parent, "OpenVanDoorBtn", "USE THE KEYPAD", lock, "OpenPinPanel");
    // The shade runs past the HUD's box so it covers the whole screen at any shape.
    auto& pin = fill(s, parent, "PinPanel", -4000.0f);
    image(pin, {0.0f, 0.0f, 0.0f, 0.45f}, 0.0f, true);
    // Between the banner strip at the bottom and the clock at the top.
    auto& frame = widget(s, pin, "Frame", {0.5f, 0.5f}, {640.0f, 800.0f}, {0.0f, 13.0f});
    auto& window = fill(s, frame, "Window");
    image(window, kCard, 40.0f, true);
    auto& head = widget(s, window, "Title", {0.5f, 1.0f}, {600.0f, 70.0f}, {0.0f, -22.0f});
    auto& title = text(head, "VAN LOCK", 54.0f, kTitle, eng::TextAlign::MiddleCenter, true);
    title.outline = true;
    title.outlineColor = kTitleOutline;

    auto& display = widget(s, window, "Display", {0.5f, 1.0f}, {580.0f, 120.0f}, {0.0f, -96.0f});
    image(display, {0.05f, 0.10f, 0.07f, 1.0f}, 18.0f);
    auto& code = text(fill(s, display, "Code", 10.0f), "", 96.0f, {0.45f, 1.0f, 0.55f, 1.0f},
                      eng::TextAlign::MiddleCenter, true);
    code.wrap = false;
    code.gameObject().addComponent<KeypadDisplay>().fontSize = code.fontSize;
    lock.Code = &code;

    const glm::vec2 origin{-200.0f, 62.0f};  // the first row's centre, from the window's centre
    auto key = [&](const std::string& name, const std::string& label, const char* op, eng::OpArg arg, int row, int col,
                   glm::vec4 color) {
        auto& b = button(s, window, name, label, lock, op, {0.5f, 0.5f}, kKeySize,
                         origin + glm::vec2(col * 200.0f, -row * 126.0f), color, arg, 64.0f);
        b.onClick.push_back(PlayButtonClick);
        return &b;
    };
    for (int d = 1; d <= 9; ++d)
        key("Key" + std::to_string(d), std::to_string(d), "SetCode", eng::OpArg::of(d), (d - 1) / 3, (d - 1) % 3,
            kNeutral);
    key("Del", "DEL", "Del", eng::OpArg::none(), 3, 0, kDanger);
    key("Key0", "0", "SetCode", eng::OpArg::of(0), 3, 1, kNeutral);
    eng::Button* ok = key("OKbtn", "OK", "OKbtn", eng::OpArg::none(), 3, 2, kPlay);
    // A taken code empties the display and opens the doors: the keypad goes with it.
    eng::Ref<eng::GameObject> panel(&pin);
    eng::Ref<eng::Text> shown(&code);
    ok->onClick.push_back([panel, shown] {
        if (panel && shown && shown->text.empty()) panel->setActive(false);
    });

    auto& close = button(s, window, "CloseBtn", "X", lock, "ClosePinPanel", {1.0f, 1.0f}, {96.0f, 96.0f},
                         {16.0f, 16.0f}, kDanger, eng::OpArg::none(), 52.0f);
    close.onClick.push_back(PlayButtonClick);
    close.onClick.push_back([panel] {
        if (panel) panel->setActive(false);
    });
    pin.setActive(false);

    open.onClick.push_back([panel] {
        if (panel) panel->setActive(true);
    });
    lock.OpenVanDoorBtn = &open;
}

// A key drawn from rounded shapes: ring, shaft and two teeth.
void keyIcon(eng::Scene& s, eng::GameObject& parent) {
    auto& icon = widget(s, parent, "Key", {0.0f, 0.5f}, {150.0f, 80.0f}, {36.0f, 0.0f});
    auto& ring = widget(s, icon, "Ring", {0.0f, 0.5f}, {70.0f, 70.0f});
    image(ring, kCoin, 35.0f);
    image(widget(s, ring, "Hole", {0.5f, 0.5f}, {30.0f, 30.0f}), {0.18f, 0.12f, 0.10f, 1.0f}, 15.0f);
    image(widget(s, icon, "Shaft", {0.0f, 0.5f}, {86.0f, 18.0f}, {62.0f, 0.0f}), kCoin, 6.0f);
    image(widget(s, icon, "Tooth0", {0.0f, 0.5f}, {14.0f, 30.0f}, {118.0f, -18.0f}), kCoin, 4.0f);
    image(widget(s, icon, "Tooth1", {0.0f, 0.5f}, {14.0f, 22.0f}, {136.0f, -14.0f}), kCoin, 4.0f);
}

eng::GameObject& findKeyPicture(eng::Scene& s, eng::GameObject& parent) {
    auto& card = widget(s, parent, "FindKeyImage", {0.5f, 1.0f}, {900.0f, 150.0f}, {0.0f, -200.0f});
    image(card, level::kPlate, 40.0f);
    keyIcon(s, card);
    auto& words = widget(s, card, "Text", {1.0f, 0.5f}, {690.0f, 130.0f}, {-20.0f, 0.0f});
    auto& t = text(words, "LOCKED! Find the key to open this door.", 44.0f, kText, eng::TextAlign::MiddleLeft, true);
    level::outlined(t);
    card.addComponent<FindKeyHint>();
    card.setActive(false);
    return card;
}

}  // namespace

void buildHud(eng::Scene& s) {
    eng::GameObject& canvas = hud(s);
    auto& papers = s.create("Papers", &canvas);
    papers.addComponent<eng::RectTransform>().stretch();
    const char* names[] = {"PillowPaper", "DrawlPaper", "FridgePaper", "CupBoardPaper", "WoodenBoxPaper"};
    for (int i = 0; i < 5; ++i) paperPicture(s, papers, names[i], i);

    auto& actions = s.create("Actions", &canvas);
    actions.addComponent<eng::RectTransform>().stretch();
    auto& pillow = componentAt<RemovePillow>(s, "Furniture/Bed");
    pillow.RemovePillowBtn = &action(s, actions, "RemovePillowBtn", "LIFT THE PILLOW", pillow, "OnPillowRemoveClick");
    auto& drawer = componentAt<openDraw>(s, "Furniture/Drawers");
    drawer.OpenDrawBtn = &action(s, actions, "OpenDrawBtn", "OPEN THE DRAWER", drawer, "OnDrawOpenBtn");
    auto& fridge = componentAt<openFidgeDoor>(s, "Furniture/Fridge");
    fridge.OpenFridgeBtn = &action(s, actions, "OpenFridgeBtn", "OPEN THE FRIDGE", fridge, "OpenFridgeDoorOnClick");
    auto& cupboard = componentAt<OpenCupBoardDoor>(s, "Furniture/CupBoard");
    cupboard.OpenCupBoardDoorBtn =
        &action(s, actions, "OpenCupBoardDoorBtn", "OPEN THE CUPBOARD", cupboard, "OnCupBoardOpenBtn");
    auto& box = componentAt<OpenWoodenBOx>(s, "Furniture/WoodenBox");
    box.OpenWoodenBoxBtn = &action(s, actions, "OpenWoodenBoxBtn", "OPEN THE BOX", box, "OpenWoodenBoxOnClick");
    auto& drawer2 = componentAt<openDraw2>(s, "Furniture/Drawers2");
    drawer2.OpenDrawBtn = &action(s, actions, "OpenDraw2Btn", "OPEN THE DRAWER", drawer2, "OnDrawOpenBtn");

    auto& lock = componentAt<LockSystem>(s, "SausageVan");
    action(s, actions, "ConversionBtn", "FREE YOUR FRIEND", lock, "ActiveFriend");

    auto& hands = componentAt<PlayerManager>(s, "Player");
    auto& use = level::hudButton(s, actions, "InteractableBtn", "USE", hands, "OnInteractableButton", {1.0f, 0.0f},
                                 {190.0f, 190.0f}, {-60.0f, 450.0f});
    use.gameObject().setActive(false);
    auto& fire = button(s, actions, "ShootBtn", "FIRE", hands, "ShootButtonClick", {1.0f, 0.0f}, {220.0f, 220.0f},
                        {-330.0f, 34.0f}, kDanger, eng::OpArg::none(), 58.0f);
    fire.gameObject().setActive(false);
    auto& gun = level::hudButton(s, actions, "gunBtn", "GUN", hands, "GunButtonClick", {1.0f, 1.0f}, {170.0f, 110.0f},
                                 {-30.0f, -170.0f});
    gun.gameObject().setActive(false);

    // The rescue guide keeps the HUD's count of friends out.
    if (eng::GameObject* targets = s.root(kPaperTargets))
        if (auto* guide = targets->getComponent<RescueGuide>()) {
            guide->FriendsPlate = canvas.find("FriendsPlate");
            if (guide->FriendsPlate)
                if (eng::GameObject* t = guide->FriendsPlate->find("FriendsText"))
                    guide->FriendsText = t->getComponent<eng::Text>();
        }

    keypad(s, canvas, lock);
    findKeyPicture(s, canvas);
}

}  // namespace puzzles
