#pragma once
// Parsing a content file's JSON, so that a designer told it is not JSON is also told where.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace content {

// The document in `text`, or nothing with `error` set to "<file>: not valid JSON at line L,
// column C": the last character the parser took before it gave up, counted from 1, columns in bytes.
std::optional<nlohmann::json> parseDataJson(const std::string& text, const std::string& file, std::string& error);

}  // namespace content
