#include "playthrough/runner/explore_plan.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>

namespace playthrough {
namespace {

// The search spots in the chain's order, each with the button that opens it and the code its
// paper carries.
struct Spot {
    const char* furniture;
    const char* button;
    const char* code;
};
constexpr Spot kSpots[5] = {
    {"Furniture/Bed", "RemovePillow.OnPillowRemoveClick", "7410"},
    {"Furniture/Drawers", "openDraw.OnDrawOpenBtn", "8264"},
    {"Furniture/Fridge", "openFidgeDoor.OpenFridgeDoorOnClick", "5093"},
    {"Furniture/CupBoard", "OpenCupBoardDoor.OnCupBoardOpenBtn", "3851"},
    {"Furniture/WoodenBox", "OpenWoodenBOx.OpenWoodenBoxOnClick", "1738"},
};

// Things of the house where a button may come up: people go and look. The second chest of
// drawers stands in the study, whose door opens from level 6 on: it is the last.
constexpr const char* kSights[] = {
    "Furniture/Bed",       "Furniture/Bed/Pillow", "Furniture/Drawers",    "Furniture/Fridge",  "Furniture/CupBoard",
    "Furniture/WoodenBox", "SausageVan",           "SausageVan/HotDog",    "Doors/FrontDoor",   "Doors/BackDoor",
    "Doors/KitchenDoor",   "Doors/BedroomDoor",    "Doors/LivingRoomDoor", "Furniture/Drawers2"};
constexpr int kStudyOpensAt = 5;  // level index

constexpr const char* kWindows[3] = {"1280x720", "2400x1080", "1024x768"};
// Buttons a random press leaves alone: they end the level's run or leave its scene.
constexpr const char* kLeaving = "UIManager.MainMenuBtn UIManager.RestartBtn UIManager.NextBtn SettingsPanel";
constexpr const char* kShoot = "PlayerManager.ShootButtonClick";

class Draw {
public:
    explicit Draw(unsigned seed) : random_(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
    double between(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }
    unsigned seed() { return static_cast<unsigned>(random_() % 1000000u); }

private:
    std::mt19937 random_;
};

std::string number(double v) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << v;
    return s.str();
}

void add(std::vector<std::string>& out, std::initializer_list<std::string> lines) {
    out.insert(out.end(), lines.begin(), lines.end());
}

// A full-screen advert may come up: it can be closed a few seconds after it opened.
void closeAdvert(bool adverts, std::vector<std::string>& out) {
    if (adverts) add(out, {"wait 5", "try press Advert.Close", "wait 0.3"});
}

// Closes whatever a random press may have opened, so that play goes on.
void tidy(bool adverts, std::vector<std::string>& out) {
    closeAdvert(adverts, out);
    add(out,
        {"try press UIManager.ResumeBtn", "try press UIManager.CloseHintPanel", "try press LockSystem.ClosePinPanel"});
}

// Something a person does between two steps.
void distraction(Draw& d, int levelIndex, bool adverts, std::vector<std::string>& out) {
    switch (d.below(9)) {
        case 0:
        case 1:
            out.push_back("try wander " + std::to_string(d.seed()) + " 40");
            break;
        case 8:
            // Goes to look at something and presses what comes up there.
            add(out,
                {std::string("try goto ") +
                     kSights[d.below(static_cast<int>(std::size(kSights)) - (levelIndex < kStudyOpensAt ? 1 : 0))] +
                     " 40",
                 "try press-any " + std::to_string(d.seed()) + " " + kLeaving, "wait 0.5"});
            tidy(adverts, out);
            break;
        case 2:
            out.push_back("wait " + number(d.between(1.0, 6.0)));  // stands still, reads the screen
            break;
        case 3:
            add(out, {"try look " + number(d.between(90.0, 270.0)) + " " + number(d.between(-20.0, 20.0)),
                      "wait " + number(d.between(0.2, 2.0))});
            break;
        case 4:
            add(out, {"try press UIManager.PauseBtn", "wait " + number(d.between(0.5, 3.0))});
            tidy(adverts, out);  // the pause may bring an advert
            break;
        case 5:
            add(out, {"background", "wait " + number(d.between(0.2, 2.0)), "foreground", "wait 0.3"});
            tidy(adverts, out);
            break;
        case 6:
            add(out, {"try press UIManager.OpenHintPanel", "wait " + number(d.between(0.5, 2.0)),
                      "try press UIManager.CloseHintPanel"});
            break;
        default:
            add(out, {"try press-any " + std::to_string(d.seed()) + " " + kLeaving, "wait 0.5"});
            tidy(adverts, out);
            break;
    }
}

void findPaper(const Spot& s, std::vector<std::string>& out) {
    add(out, {std::string("try goto ") + s.furniture + " 60", std::string("try press ") + s.button,
              // The paper rises, and shows on the HUD three seconds later.
              "wait 3.5"});
}

void typeCode(const Spot& s, std::vector<std::string>& out) {
    add(out, {"try goto SausageVan 60", "try press LockSystem.OpenPinPanel"});
    for (const char* c = s.code; *c; ++c) out.push_back(std::string("try press LockSystem.SetCode ") + *c);
    add(out, {"try press LockSystem.OKbtn", "wait 0.6", "try goto SausageVan/HotDog 10",
              "try press LockSystem.ActiveFriend", "wait 2.5"});
}

void shoot(const std::string& target, std::vector<std::string>& out) {
    add(out, {"try aim " + target, "wait 0.05", std::string("try press ") + kShoot});
}

// The steps of the level's goal as one list of step blocks, in the order drawn.
std::vector<std::vector<std::string>> goalSteps(const LevelFacts& level, Draw& d) {
    std::vector<std::vector<std::string>> steps;
    if (level.win == "rescue") {
        // Any order a player can: each code is typed after its paper was found.
        std::vector<int> unfound{0, 1, 2, 3, 4}, found;
        while (!unfound.empty() || !found.empty()) {
            const int pick = d.below(static_cast<int>(unfound.size() + found.size()));
            std::vector<std::string> block;
            if (pick < static_cast<int>(unfound.size())) {
                findPaper(kSpots[unfound[pick]], block);
                found.push_back(unfound[pick]);
                unfound.erase(unfound.begin() + pick);
            } else {
                const size_t at = static_cast<size_t>(pick) - unfound.size();
                typeCode(kSpots[found[at]], block);
                found.erase(found.begin() + static_cast<long>(at));
            }
            steps.push_back(block);
        }
    } else if (level.win == "kill") {
        // Each monster in some order; one shot may miss (a wall, a tree), so a second round.
        for (int round = 0; round < 2; ++round) {
            std::vector<std::string> order = level.monsters;
            std::shuffle(order.begin(), order.end(), std::mt19937(d.seed()));
            for (const std::string& m : order) {
                std::vector<std::string> block;
                shoot(m, block);
                steps.push_back(block);
            }
        }
    } else if (level.win == "van") {
        for (const std::string& van : level.things) {
            std::vector<std::string> block{"key w down", "wait " + number(d.between(0.2, 0.8)), "key w up"};
            shoot(van, block);
            steps.push_back(block);
            steps.push_back({"try wander " + std::to_string(d.seed()) + " 30"});
            std::vector<std::string> again;
            shoot(van, again);
            steps.push_back(again);
        }
    } else if (level.win == "use") {
        for (const std::string& thing : level.things)
            steps.push_back({"try goto " + thing + " 60", "try aim " + thing, "wait 0.2",
                             "try press PlayerManager.OnInteractableButton"});
    } else {
        for (const std::string& goal : level.things) steps.push_back({"try goto " + goal + " 90"});
    }
    return steps;
}

}  // namespace

std::vector<LevelFacts> readLevelFacts(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the level table " + path);
    nlohmann::json table;
    try {
        in >> table;
    } catch (const std::exception& e) {
        throw std::runtime_error("the level table " + path + " is not JSON: " + e.what());
    }
    std::vector<LevelFacts> out;
    for (const auto& l : table.value("levels", nlohmann::json::array())) {
        LevelFacts f;
        f.win = l.value("Win", "");
        f.seconds = l.value("LevelTime", 0.0);
        if (l.contains("ThingsToActive") && l["ThingsToActive"].is_array())
            for (const auto& t : l["ThingsToActive"]) f.things.push_back(t.get<std::string>());
        for (const auto& s : l.value("Sausages", nlohmann::json::array())) f.monsters.push_back(s.get<std::string>());
        out.push_back(std::move(f));
    }
    if (out.size() != static_cast<size_t>(kLevelCount))
        throw std::runtime_error("the level table " + path + " has " + std::to_string(out.size()) + " levels, not " +
                                 std::to_string(kLevelCount));
    return out;
}

ExploreSettings exploreSettingsFor(unsigned seed) {
    ExploreSettings s;
    s.seed = seed;
    s.window = kWindows[seed % 3];
    s.adFill = seed % 4 == 3 ? 1.0 : 0.0;
    return s;
}

std::vector<std::string> menuSteps(Mode mode, int levelIndex, bool adverts) {
    std::vector<std::string> out{"until scene MainMenu 20", "wait 0.2", "press MainMenuHandler.PlayBtn"};
    closeAdvert(adverts, out);
    add(out, {"until scene ModSelection 20", "wait 0.2",
              "press ModHandler.SelectMod " + std::to_string(static_cast<int>(mode))});
    closeAdvert(adverts, out);
    add(out,
        {"until scene LevelSelection 20", "wait 0.2", "press LevelHandler.ChangeLevel " + std::to_string(levelIndex)});
    closeAdvert(adverts, out);
    out.push_back("until scene GamePlay 30");
    return out;
}

std::vector<std::string> levelSteps(const LevelFacts& level, int levelIndex, const ExploreSettings& settings) {
    Draw d(settings.seed * 7919u + static_cast<unsigned>(levelIndex));
    const bool adverts = settings.adFill > 0;
    std::vector<std::string> out;
    // The objective is read, for a moment or a while.
    add(out, {"press SatrtVideoHandler.Skip", "until active ObjectivePanel 10", "wait " + number(d.between(0.3, 4.0)),
              "press ObjectiveHandler.ObjectPannelOKBtnClick", "try until active Player 30"});
    // Some players stand at the start and look round first.
    if (d.chance(0.3))
        add(out, {"wait " + number(d.between(3.0, 6.0)), "try look 180 0", "wait " + number(d.between(5.0, 7.0))});
    const double calm = d.between(0.2, 0.7);  // how often this player does something else between steps
    const bool runsOutOfTime = d.chance(0.15);
    for (auto& block : goalSteps(level, d)) {
        if (runsOutOfTime && d.chance(0.3)) {
            // Forgets the clock: the time runs out, and the offer of more time is declined or taken.
            add(out, {"try until active WatchVideoPanel " + number(level.seconds + 30.0),
                      d.chance(0.5) ? "try press UIManager.NoThanks" : "try press UIManager.WatchVideo", "wait 2"});
            tidy(adverts, out);
        }
        while (d.chance(calm)) distraction(d, levelIndex, adverts, out);
        out.insert(out.end(), block.begin(), block.end());
    }
    add(out, {"try until active LevelCompletePanel 20", "wait 1"});
    closeAdvert(adverts, out);  // the end panel may bring an advert
    // What people do on the end panel too: the hint, a trip to the background.
    add(out, {"try press UIManager.OpenHintPanel", "wait 0.5", "try press UIManager.CloseHintPanel", "background",
              "wait 0.5", "foreground", "wait 1"});
    return out;
}

RunPlan planExploreRun(const Layout& layout, Mode mode, int levelIndex, const LevelFacts& level, unsigned seed) {
    const ExploreSettings settings = exploreSettingsFor(seed);
    const std::string folder = std::string("explore/") + modeName(mode) + "-level" + (levelIndex < 9 ? "0" : "") +
                               std::to_string(levelIndex + 1) + "-seed" + std::to_string(seed);
    RunPlan p;
    p.kind = RunKind::Explore;
    p.mode = mode;
    p.levelIndex = levelIndex;
    p.name = std::string(modeName(mode)) + " level " + std::to_string(levelIndex + 1) + " seed " + std::to_string(seed);
    p.dir = layout.outDir + "/" + folder;
    p.dataDir = p.dir + "/data";
    p.scriptPath = p.dir + "/run.script";
    p.progressDump = p.dir + "/progress.json";
    p.finalDump = p.dir + "/final.json";
    p.seededPrefs = prefsUnlocking(mode, levelIndex);
    p.exploreSeed = seed;
    p.window = settings.window;
    p.adFill = settings.adFill;
    p.script.addCommand("# Exploring " + p.name + " at " + settings.window + ", advert fill " +
                        number(settings.adFill));
    for (const std::string& line : menuSteps(mode, levelIndex, settings.adFill > 0)) p.script.addCommand(line);
    for (const std::string& line : levelSteps(level, levelIndex, settings)) p.script.addCommand(line);
    p.script.addCommand("dump " + scriptWord(p.finalDump));
    return p;
}

}  // namespace playthrough
