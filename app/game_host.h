#pragma once
// Puts the game together: the engine's services, the game's scenes and settings, the first scene.
union SDL_Event;

namespace eng {
class Engine;
class Window;
}  // namespace eng

namespace app {

struct Options;

class GameHost {
public:
    GameHost(eng::Engine& engine, const Options& options, eng::Window* window);
    ~GameHost();
    // Registers the scenes and opens the first one.
    void start();
    void handleEvent(const SDL_Event& event);

private:
    eng::Engine& engine_;
    const Options& options_;
    eng::Window* window_;
};

}  // namespace app
