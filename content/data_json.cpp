#include "content/data_json.h"

#include <algorithm>

namespace content {

std::optional<nlohmann::json> parseDataJson(const std::string& text, const std::string& file, std::string& error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts the byte it stopped at from 1; past the end when the text ran out.
        const size_t at = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        const auto stop = text.begin() + static_cast<std::ptrdiff_t>(at);
        const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), stop, '\n'));
        const size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        const size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
        error = file + ": not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column);
        return std::nullopt;
    }
}

}  // namespace content
