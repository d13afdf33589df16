#pragma once
// The save record's text: a compact JSON object of text values, keys in order. The bytes
// are those nlohmann/json's dump(-1) writes with invalid UTF-8 replaced by U+FFFD, so
// stored files stay byte for byte what earlier builds wrote.
#include <map>
#include <string>
#include <string_view>

namespace record_text {

// Appends `s` as a JSON string (quotes included). `replaced` is set when bytes that are not
// well-formed UTF-8 were replaced.
void appendString(std::string& out, std::string_view s, bool* replaced = nullptr);
std::string encode(const std::map<std::string, std::string>& record, bool* replaced = nullptr);

}  // namespace record_text
