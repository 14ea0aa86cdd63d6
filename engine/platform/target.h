#pragma once
// Which kind of program this build is, for the few choices that differ between the desktop and the
// browser but need no file of their own.
namespace eng {

#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowserBuild = true;
#else
inline constexpr bool kBrowserBuild = false;
#endif

}  // namespace eng
