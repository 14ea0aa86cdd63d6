#pragma once
// The one kind of address the program hands to the network or to a browser: http:// or https://
// (scheme in any case) with a host, plain printable ASCII, no spaces or control characters.
// Anything else (file:, javascript:, mailto:, a smuggled newline) is refused before it is used.
#include <string>
#include <string_view>

namespace eng {

// True when `url` is such an address; otherwise false with `why` saying what is wrong.
bool isWebUrl(std::string_view url, std::string& why);

// `text` made safe to put in a log line: control and non-ASCII bytes as \xNN (control bytes only
// with `keepNonAscii`, for text such as a path that may rightly be UTF-8), cut at `maxLength`.
std::string printableForLog(std::string_view text, size_t maxLength = 200, bool keepNonAscii = false);

}  // namespace eng
