/*
 * Stateless helpers that turn loosely typed input into checked values and convert between clock,
 * text and byte forms. The typed JSON getters look a key up through GetJsonData, test the kind of
 * the value, with isInt and isLong for whole numbers, and fall back to the caller's default. The
 * integer parsers share parseBounded, which both trims and checks the range. Unusable JSON values
 * and number texts come back as a default or as nothing, while malformed Base64 and version parts
 * throw MavFormatError. Dates are computed on engine ticks; GetTimeStamp converts these to Unix
 * milliseconds, the unit timeDay takes.
 */
#include "sdk/core/MavTools.h"

#include <openssl/evp.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/SystemInfo.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavLog.h"

namespace {

// That is 719,162 days of 864,000,000,000 ticks, one tick being 100 ns.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;  // 1970-01-01 in ticks since year 1
constexpr int64_t kMillisPerDay = 86'400'000LL;

// Independent of the locale. A negative char, such as a byte of UTF-8 text, is simply not blank
// here, whereas passing it to std::isspace would be undefined.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Optional sign and digits of a trimmed text, within [lo, hi].
std::optional<int64_t> parseBounded(std::string_view text, int64_t lo, int64_t hi) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    // Empty or all-blank text is no number, which callers can tell apart from a parsed 0.
    if (b == e) return std::nullopt;
    bool negative = false;
    // One sign at most is consumed, so "+-5" and "- 5" both fail at the digit test below.
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    // A sign alone has no digits to read.
    if (b == e) return std::nullopt;
    // Accumulate toward the sign so that the minimum value parses.
    int64_t value = 0;
    for (size_t i = b; i < e; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        int d = c - '0';
        if (negative) {
            // Tested before multiplying, so the product cannot overflow even when lo is the 64-bit
            // minimum. For 32 bits and d = 8 the limit is (-2147483648 + 8) / 10 = -214748364,
            // which lets -2147483648 through; with d = 9 the limit becomes -214748363 and
            // -2147483649 is refused.
            if (value < (lo + d) / 10) return std::nullopt;
            value = value * 10 - d;
            if (value < lo) return std::nullopt;
        } else {
            // The mirror of the negative case: for 32 bits and d = 7 the limit is 214748364, so
            // 2147483647 passes, while d = 8 lowers it to 214748363 and 2147483648 fails.
            if (value > (hi - d) / 10) return std::nullopt;
            value = value * 10 + d;
            if (value > hi) return std::nullopt;
        }
    }
    return value;
}

// Pads with leading zeros but never cuts: 5 at width 2 gives "05", and 2024 at width 2 stays
// "2024".
void appendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kBase64Alphabet. It gives -1 for a character outside the alphabet, '=' included,
// so the decoder has to deal with padding before it calls this.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- JSON reads

const MavJson* MavTools::GetJsonData(const MavJson& json, std::string_view key) {
    if (!json.is_object()) return nullptr;
    auto it = json.find(std::string(key));
    return it == json.end() ? nullptr : &*it;
}

// def stands in for an absent key only; a stored JSON null is returned as null.
MavJson MavTools::GetJsonData(const MavJson& json, std::string_view key, const MavJson& def) {
    const MavJson* v = GetJsonData(json, key);
    return v ? *v : def;
}

std::optional<std::string> MavTools::getStringValue(const MavJson& json, std::string_view key) {
    const MavJson* v = GetJsonData(json, key);
    if (!v || !v->is_string()) return std::nullopt;
    return trim(v->get_ref<const std::string&>());
}

// A stored empty or all-blank string yields "" and not def, because the key exists and holds a
// string.
std::string MavTools::getStringValue(const MavJson& json, std::string_view key, const std::string& def) {
    auto s = getStringValue(json, key);
    return s ? *s : def;
}

bool MavTools::getBoolValue(const MavJson& json, std::string_view key, bool def) {
    const MavJson* v = GetJsonData(json, key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

bool MavTools::isInt(const MavJson& v) {
    // The unsigned test comes first because is_number_integer also holds for unsigned values, and
    // one above the signed 64-bit maximum would turn negative when read as int64_t.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (v.is_number_integer()) {
        int64_t x = v.get<int64_t>();
        return x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max();
    }
    return false;
}

// Whole numbers that need more than 32 bits, so no value is both int and long. An unsigned value
// of 2^63 or more is neither, and the getters then give their default.
bool MavTools::isLong(const MavJson& v) {
    if (isInt(v)) return false;
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return v.is_number_integer();
}

int MavTools::getIntValue(const MavJson& json, std::string_view key, int def) {
    const MavJson* v = GetJsonData(json, key);
    if (!v) return def;
    if (isInt(*v)) return static_cast<int>(v->get<int64_t>());
    if (v->is_number_float()) {
        // The fraction goes before the range test, so 2147483647.5 still fits as 2147483647, and
        // -3.9 gives -3. The test must precede the cast, since converting an out-of-range or
        // non-finite double to int is undefined.
        double t = std::trunc(v->get<double>());
        if (std::isfinite(t) && t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max())
            return static_cast<int>(t);
    }
    return def;
}

int64_t MavTools::getLongValue(const MavJson& json, std::string_view key, int64_t def) {
    const MavJson* v = GetJsonData(json, key);
    if (!v) return def;
    if (isInt(*v) || isLong(*v)) return v->get<int64_t>();
    if (v->is_number_float()) {
        double t = std::trunc(v->get<double>());
        // 2^63 is exactly representable; anything from there up does not fit.
        if (std::isfinite(t) && t >= -9223372036854775808.0 && t < 9223372036854775808.0)
            return static_cast<int64_t>(t);
    }
    return def;
}

double MavTools::getDoubleValue(const MavJson& json, std::string_view key, double def) {
    const MavJson* v = GetJsonData(json, key);
    if (!v) return def;
    if (v->is_number_float()) return v->get<double>();
    // A whole number beyond 32 bits is not converted and gives def, unlike in getLongValue.
    if (isInt(*v)) return static_cast<double>(v->get<int64_t>());
    return def;
}

// Unlike getIntValue this refuses floating-point values, even 3.0. A string " 12 " gives 12, while
// "12.5" or one beyond 32 bits gives def.
int MavTools::getParseIntValue(const MavJson& json, std::string_view key, int def) {
    const MavJson* v = GetJsonData(json, key);
    if (!v) return def;
    if (isInt(*v)) return static_cast<int>(v->get<int64_t>());
    if (v->is_string()) {
        auto p = parseInt32(v->get_ref<const std::string&>());
        if (p) return *p;
    }
    return def;
}

// The 64-bit counterpart: "9000000000" is read here, where getParseIntValue would give its
// default.
int64_t MavTools::getParseLongValue(const MavJson& json, std::string_view key, int64_t def) {
    const MavJson* v = GetJsonData(json, key);
    if (!v) return def;
    if (isInt(*v) || isLong(*v)) return v->get<int64_t>();
    if (v->is_string()) {
        auto p = parseInt64(v->get_ref<const std::string&>());
        if (p) return *p;
    }
    return def;
}

std::string MavTools::getStringValueForDic(const std::map<std::string, std::string>& map, const std::string& key,
                                           const std::string& def) {
    auto it = map.find(key);
    return it == map.end() ? def : it->second;
}

MavJson MavTools::Readjson(const std::string& name) {
    auto asset = engine::Resources::loadText(name);
    if (!asset) {
        MavLog::logError(TAG, "Readjson 找不到" + name + "文件，请先编译资源.");
        // Becomes a JSON null. The getters above treat anything but an object as empty, so a
        // caller may read from the result without checking it first.
        return nullptr;
    }
    MavJson parsed = engine::parseLimitedJsonOrDiscarded<MavJson>(asset->text(), "Readjson " + name);
    if (parsed.is_discarded()) {
        MavLog::logError(TAG, "Readjson " + name + " 解析失败");
        return nullptr;
    }
    return parsed;
}

std::optional<int32_t> MavTools::parseInt32(std::string_view text) {
    auto v = parseBounded(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (!v) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<int64_t> MavTools::parseInt64(std::string_view text) {
    return parseBounded(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

std::string MavTools::trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

// ---------------------------------------------------------------- clock and dates

std::string MavTools::GetTime(const std::string& format) {
    return formatTime(engine::WallClock::nowTicks(), format.empty() ? "MM/dd/yyyy HH:mm:ss" : format);
}

// Walks the format in runs of one repeated character and lets the run length choose the width.
// With the 5th of March 2024, "yyyy-M-dd" gives "2024-3-05". There is no quoting or escape, so a
// pattern letter inside literal text is replaced too.
std::string MavTools::formatTime(int64_t ticks, std::string_view format) {
    engine::LocalDate d = engine::WallClock::toDate(ticks);
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            case 'y':
                // Up to two letters show the year within its century: 2005 is "5" for "y" and "05"
                // for "yy". Longer runs show the whole year, padded to the run length.
                if (run <= 2) appendPadded(out, d.year % 100, static_cast<int>(run));
                else appendPadded(out, d.year, static_cast<int>(run));
                break;
            case 'M': appendPadded(out, d.month, run >= 2 ? 2 : 1); break;
            case 'd': appendPadded(out, d.day, run >= 2 ? 2 : 1); break;
            case 'H': appendPadded(out, d.hour, run >= 2 ? 2 : 1); break;
            // On the twelve-hour clock both hour 0 and hour 12 show as 12, and 13 shows as 1.
            case 'h': appendPadded(out, d.hour % 12 == 0 ? 12 : d.hour % 12, run >= 2 ? 2 : 1); break;
            case 'm': appendPadded(out, d.minute, run >= 2 ? 2 : 1); break;
            case 's': appendPadded(out, d.second, run >= 2 ? 2 : 1); break;
            case 'f': {
                // Pads to three digits before cutting, so the digits stay decimal places: 7 ms is
                // "007", and "ff" shows "00". The value is cut, not rounded, and places past the
                // third are zeros.
                std::string ms;
                appendPadded(ms, d.millisecond, 3);
                out += ms.substr(0, std::min<size_t>(run, 3));
                if (run > 3) out.append(run - 3, '0');
                break;
            }
            // One marker for the whole run, so "t" and "tt" give the same text.
            case 't': out += (d.hour < 12 ? "AM" : "PM"); break;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

int64_t MavTools::GetTimeStamp() {
    int64_t sinceEpoch = engine::WallClock::nowTicks() - kUnixEpochTicks;
    int64_t ms = sinceEpoch / engine::WallClock::kTicksPerMillisecond;
    int64_t rest = sinceEpoch % engine::WallClock::kTicksPerMillisecond;
    // Rounds to the nearest millisecond, halves away from zero. With 10,000 ticks in a
    // millisecond, 15,000 ticks give 2 and -15,000 give -2; the second branch is for times before
    // 1970, where the remainder is negative.
    if (rest * 2 >= engine::WallClock::kTicksPerMillisecond) ++ms;
    else if (rest * 2 <= -engine::WallClock::kTicksPerMillisecond) --ms;
    return ms;
}

int64_t MavTools::timeDay(int64_t ms) {
    int64_t r = ms % kMillisPerDay;
    // The remainder of a negative number is negative in C++, so it is lifted to keep rounding
    // downward: -1 gives r = 86,399,999 and the result -86,400,000, the start of the day before
    // 1970.
    if (r < 0) r += kMillisPerDay;
    return ms - r;
}

int64_t MavTools::GetMondayDate(int64_t ticks) {
    int weekday = engine::WallClock::toDate(ticks).weekday;  // 0 Sunday
    // Sunday closes the week, so it goes back six days, while Wednesday (3) goes back two.
    int back = weekday == 0 ? 6 : weekday - 1;
    return ticks - back * engine::WallClock::kTicksPerDay;
}

// ---------------------------------------------------------------- identity, digests, encodings

std::string MavTools::generateUUID() {
    static constexpr std::string_view pattern = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    static constexpr char hex[] = "0123456789abcdef";
    int64_t a = engine::WallClock::nowTicks();
    std::string out;
    out.reserve(pattern.size());
    for (char c : pattern) {
        // Its own randomness: the game's seeded draws stay as they are.
        int64_t r = static_cast<int64_t>(std::floor(engine::Random::identityValue() * 16.0f));
        int64_t d = (a + r) % 16;
        if (d < 0) d += 16;
        if (c == 'x') out += hex[d];
        else if (c == 'y') out += hex[(d & 3) | 8];
        else out += c;
        // Carries the sum, not just the clock, so a draw can affect later digits as well.
        a = (a + r) / 16;
    }
    return out;
}

std::string MavTools::DeviceUniqueIdentifier() { return engine::SystemInfo::deviceUniqueIdentifier(); }
std::string MavTools::CurrentDeviceModel() { return engine::SystemInfo::deviceModel(); }
std::string MavTools::OperatingSystem() { return engine::SystemInfo::operatingSystem(); }

std::string MavTools::MD5(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        // High half first, so the byte 0x0A is written "0a" and the 16 bytes of MD5 always give 32
        // digits.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Standard alphabet with padding and no line breaks: "Man" gives "TWFu", "Ma" gives "TWE=" and "M"
// gives "TQ==". Empty text gives an empty result.
std::string MavTools::Base64Encode(std::string_view text) {
    std::string out;
    out.reserve((text.size() + 2) / 3 * 4);
    size_t i = 0;
    // The cast to unsigned matters: a negative char would be sign-extended and spill ones over the
    // neighbouring bytes of n.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    for (; i + 3 <= text.size(); i += 3) {
        uint32_t n = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    size_t rest = text.size() - i;
    if (rest == 1) {
        uint32_t n = byte(i) << 16;
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t n = (byte(i) << 16) | (byte(i + 1) << 8);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string MavTools::Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    // Checked after spaces, tabs and line breaks are dropped, so wrapped text is accepted. Padding
    // is required: "TQ" without its "==" throws.
    if (clean.size() % 4 != 0) throw MavFormatError("Base64 text length is not a multiple of 4");
    size_t pad = 0;
    if (!clean.empty() && clean.back() == '=') ++pad;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++pad;
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        bool last = i + 4 == clean.size();
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = clean[i + k];
            int v;
            // '=' counts as zero bits only in the padded tail of the last group. Anywhere else, as
            // in "TQ=x" or "====", it reaches base64Value and throws.
            if (c == '=' && last && k >= 4 - pad) v = 0;
            else if ((v = base64Value(c)) < 0) throw MavFormatError("invalid Base64 character");
            n = (n << 6) | static_cast<uint32_t>(v);
        }
        out += static_cast<char>((n >> 16) & 0xFF);
        // Padding tells how many bytes of the last group are real. "TQ==" fills n with 0x4D0000
        // and pad is 2, so only 'M' is written.
        if (!last || pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (!last || pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

// Compares part by part as numbers, so "1.10" is later than "1.9". It stops at the first
// difference: "2.x" against "1.0" gives 1 without ever reading the "x".
int MavTools::CompareVersion(const std::string& first, const std::string& second) {
    auto split = [](const std::string& v) {
        std::vector<std::string> parts;
        size_t start = 0;
        while (true) {
            size_t dot = v.find('.', start);
            // Empty parts are kept, so "" and "1." each contain a part that throws if the
            // comparison reaches it.
            parts.push_back(v.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return parts;
    };
    auto a = split(first), b = split(second);
    size_t n = std::max(a.size(), b.size());
    // Missing parts count as zero, which makes "1.2" equal to "1.2.0".
    a.resize(n, "0");
    b.resize(n, "0");
    for (size_t i = 0; i < n; ++i) {
        auto x = parseInt32(a[i]), y = parseInt32(b[i]);
        if (!x || !y) throw MavFormatError("version part is not a decimal integer: " + (!x ? a[i] : b[i]));
        if (*x > *y) return 1;
        if (*x < *y) return -1;
    }
    return 0;
}

// ---------------------------------------------------------------- other

float MavTools::random() { return engine::Random::value(); }
// The upper end of range is exclusive, hence the + 1: random(6) can give 6.
int MavTools::random(int value) { return engine::Random::range(1, value + 1); }
int MavTools::random(int min, int max) { return engine::Random::range(min, max); }

int MavTools::Px2Dp(float px) {
    float dpi = engine::Screen::dpi();
    if (dpi <= 0) dpi = 160;  // unknown density: one dot per pixel
    // 100 px at 320 dpi gives 50, and at 480 dpi 33.3 is cut to 33. A result that does not fit an
    // int becomes 0, since the cast would be undefined.
    double dp = static_cast<double>(px) * 160.0 / dpi;
    if (!std::isfinite(dp) || dp > std::numeric_limits<int>::max() || dp < std::numeric_limits<int>::min()) return 0;
    return static_cast<int>(dp);
}

bool MavTools::IsLandscape() {
    auto o = engine::Screen::orientation();
    return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight;
}

void MavTools::setGameEvent(bool on) {
    engine::GameObject* stage = engine::GameObject::find("Stage");
    if (!stage) return;
    // Matches on the type name, so this code needs no knowledge of the component's class. Without
    // a "Stage" object the call has no effect.
    for (auto* c : stage->getComponents<engine::Component>())
        if (c->typeName() == "StageEngine") c->setEnabled(on);
}

void MavTools::DisableGameEvent() { setGameEvent(false); }
void MavTools::EnableGameEvent() { setGameEvent(true); }

// Both limits are inclusive: with min 3 and max 60, 3 and 60 conform, while 2.5 and 60.1 do not
// and get a message naming the limit in seconds.
MavJson MavTools::RecordVideoTimeLimit(const std::string& type, double recordDuration) {
    MavJson limits = MavConfig::GetJsonData("t_sdk_record_duration_limit_object");
    MavJson limit = MavJson::object();
    // An entry for the exact type wins over the "*" entry. With neither, limit stays an empty
    // object and the range is 0 to 10000.
    if (const MavJson* t = GetJsonData(limits, type)) limit = *t;
    else if (const MavJson* any = GetJsonData(limits, "*")) limit = *any;
    int min = getIntValue(limit, "min", 0);
    int max = getIntValue(limit, "max", 10000);
    // A braced list of pairs that start with strings becomes a JSON object, not an array.
    MavJson result = {{"isConform", true}, {"msg", ""}};
    if (recordDuration < min) result = {{"isConform", false}, {"msg", "录屏时间少于" + std::to_string(min) + "秒"}};
    else if (recordDuration > max) result = {{"isConform", false}, {"msg", "录屏时间大于" + std::to_string(max) + "秒"}};
    return result;
}
