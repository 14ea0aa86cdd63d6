/*
 * Checks an address in stages, each relying on the one before: characters, scheme syntax, allowed
 * scheme, then what follows the colon. The first failure sets the reason and ends the check. A
 * separate helper escapes text for log lines.
 */
#include "engine/platform/web_url.h"

#include <cctype>
#include <cstdio>

namespace eng {
namespace {

bool isSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool isWebUrl(std::string_view url, std::string& why) {
    if (url.empty()) {
        why = "the address is empty";
        return false;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f) {
            why = c == ' ' ? "the address contains a space" : "the address contains a control or non-ASCII character";
            return false;
        }
    }
    // Strict scheme syntax: a letter, then letters, digits, '+', '-', '.', up to the first ':'.
    size_t colon = url.find(':');
    // "example.com/a" fails for want of a colon, "example.com/a:b" because '/' cannot be in a
    // scheme; "localhost:8080" passes here and is refused below as scheme "localhost".
    bool schemeOk = colon != std::string_view::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
    for (size_t i = 0; schemeOk && i < colon; ++i) schemeOk = isSchemeChar(url[i]);
    if (!schemeOk) {
        why = "the address has no scheme";
        return false;
    }
    std::string scheme = lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") {
        why = "only http and https addresses are allowed, not " + scheme + ":";
        return false;
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/' || rest[2] == '?' || rest[2] == '#') {
        why = "the address has no host";
        return false;
    }
    return true;
}

std::string printableForLog(std::string_view text, size_t maxLength, bool keepNonAscii) {
    std::string out;
    for (unsigned char c : text) {
        // Tested before each byte, so an escape is never split, though the last one may run past
        // the limit.
        if (out.size() >= maxLength) {
            out += "...";
            break;
        }
        if (c < 0x20 || c == 0x7f || (c > 0x7f && !keepNonAscii)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace eng
