// The save record's encoder writes the bytes nlohmann/json's dump writes (invalid UTF-8
// replaced), on texts with every escape, broken and truncated UTF-8 and large values.
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/save/RecordText.h"

namespace {

std::string libraryText(const std::map<std::string, std::string>& record) {
    return nlohmann::json(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Same bytes, and a replacement reported exactly when the strict dump refuses the text.
void expectSame(const std::map<std::string, std::string>& record) {
    bool replaced = false;
    EXPECT_EQ(record_text::encode(record, &replaced), libraryText(record));
    bool strictRefuses = false;
    try {
        (void)nlohmann::json(record).dump();
    } catch (const nlohmann::json::type_error&) {
        strictRefuses = true;
    }
    EXPECT_EQ(replaced, strictRefuses);
}

}  // namespace

TEST(RecordText, EveryByteAloneAndInContext) {
    for (int b = 0; b < 256; ++b) {
        const std::string c(1, static_cast<char>(b));
        SCOPED_TRACE(b);
        expectSame({{c, c}, {"k" + c, "before" + c + "after"}, {"z", c + "\"" + c + "\\"}});
    }
}

TEST(RecordText, BrokenUtf8IsReplacedAsTheLibraryDoes) {
    const std::string cases[] = {
        "\xC3\xA9",                  // é
        "\xE6\x90\xAC\xE8\xBF\x90",  // 搬运
        "\xF0\x9F\x90\x9C",          // an ant, four bytes
        "\xC0\xAF",                  // overlong slash
        "\xE0\x80\xAF",              // overlong, three bytes
        "\xED\xA0\x80",              // a surrogate
        "\xF4\x90\x80\x80",          // past U+10FFFF
        "\xF5\x80\x80\x80",
        "\xE6\x90",                  // cut short at the end
        "\xE6\x90x",                 // cut short before ASCII
        "\xE6\x90\xE6\x90\xAC",      // cut short before a good sequence
        "\x80\x80\xBF",              // lone continuation bytes
        "\xFE\xFF",
        "ok\xC3",
        "\"\xC3(\\\n",
    };
    for (const auto& s : cases) {
        SCOPED_TRACE(nlohmann::json(s).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
        expectSame({{"v", s}, {s, "key"}, {"w", "a\tb" + s + "c\x01"}});
    }
}

TEST(RecordText, RecordsOfJsonTextsAndRandomBytes) {
    std::map<std::string, std::string> record{{"__age__", "12"}, {"__version__", "1"}, {"__files__", ""}};
    nlohmann::json state = nlohmann::json::object();
    for (int i = 0; i < 3000; ++i)
        state["building_" + std::to_string(i)] = {{"level", i}, {"name", "蚁后\n\"房间\""}, {"t", 1.5 * i}};
    record["mgrBuilding"] = state.dump();
    record["big"] = std::string(300000, 'x') + "\x1f" + std::string(1000, '\\');
    expectSame(record);

    std::mt19937 rng(25);
    for (int round = 0; round < 200; ++round) {
        std::map<std::string, std::string> r;
        for (int k = 0; k < 5; ++k) {
            std::string v(static_cast<size_t>(rng() % 64), '\0');
            for (auto& ch : v) ch = static_cast<char>(round % 2 ? rng() % 256 : 0x60 + rng() % 0x40 + (rng() % 9 == 0 ? 0x80 : 0));
            r["k" + std::to_string(k) + v.substr(0, 3)] = v;
        }
        SCOPED_TRACE(round);
        expectSame(r);
    }
    expectSame({});
}
