#pragma once
// The fonts the UI draws with, found at run time. By default DejaVu Sans (regular and bold)
// from the system's font directory (package fonts-dejavu-core); the app may point elsewhere.
// A missing or unreadable font is logged once and text is then measured as empty and not drawn.
// Main thread only; fonts live until the program ends.
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace eng {

class Font;
struct FontLibraryState;

enum class FontStyle { Regular, Bold };

class FontLibrary {
public:
    static FontLibrary& instance();
    ~FontLibrary();

    // Replaces the file used for a style; fonts already made from the old file stay as they are.
    void setFontFile(FontStyle style, std::string path);
    const std::string& fontFile(FontStyle style) const;
    // A font at a pixel size (1..256), or nullptr when the file cannot be loaded.
    Font* font(FontStyle style, int pixelSize);

private:
    FontLibrary();
    Font* load(FontStyle style, int pixelSize);
    std::unique_ptr<FontLibraryState> state_;
};

}  // namespace eng
