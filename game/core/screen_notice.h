#pragma once
// A short notice for the player over whatever screen is showing: a dark pill with one or two lines
// of text at the top centre, above every other canvas, adverts included. It lives in the
// persistent scene, so a scene change does not take it away. Main thread only.
//
// Each notice has a name (the object's name under "Notices", so a state dump shows it at
// "Notices/NAME/Text"); showing a name again replaces its text.
#include <string>

namespace ScreenNotice {

// Shows `text` for `seconds` of real time, or until hide() when `seconds` is 0.
void show(const std::string& name, const std::string& text, double seconds = 0.0);
void hide(const std::string& name);
bool showing(const std::string& name);

}  // namespace ScreenNotice
