#pragma once
// What the window's libraries read from the environment while the window opens.
//
// The input method reads the keyboard's compose table (thousands of lines) as the window opens:
// a cost on the way to the first frame for a game without text entry. While the window opens it
// is pointed at an empty table, unless the player named one of their own; afterwards the
// environment is as it was, so what the game starts later (a browser for a link) gets the
// player's setting. Call both on the main thread while no other thread reads the environment.
namespace app {

class WindowEnvironment {
public:
    // Points the compose table at an empty one when none is named.
    void beforeWindowOpens();
    // Puts back what beforeWindowOpens changed.
    void afterWindowOpened();

private:
    bool composeTableSet_ = false;
};

}  // namespace app
