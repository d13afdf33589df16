/*
 * Gathers helpers for calendar checks, random draws, tolerant parsing, gzip and base64 packing,
 * file access, identifiers and small geometry. Times come from WallClock and random values from
 * engine::Random. Failure shows in two ways: the number parsers fall back to a default given by
 * the caller, while the packing functions and file writes throw. Nothing is remembered between
 * calls here; acceptClick() keeps its deadline in a variable of the caller.
 */
#include "framework/core/Tools.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <zlib.h>

#include "framework/core/Format.h"
#include "platform/engine/Resources.h"
#include "platform/engine/WallClock.h"

namespace {

constexpr int64_t kSecondsPerDay = 86'400;
constexpr int64_t kSecondsPerWeek = 604'800;

// Seconds share the epoch of the WallClock ticks, so a value from nowSecond() can be passed
// straight in.
engine::LocalDate dateOfSecond(int64_t sec) { return engine::WallClock::toDate(sec * engine::WallClock::kTicksPerSecond); }

// Returns a view into the caller's text, which must outlive it. Only ASCII blanks are removed.
std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts surrounding blanks, one optional sign and decimal digits, and nothing else: " -42 "
// gives -42, while "4 2", "+-4" and "" fail. out is written only on success.
template <class I>
bool parseInteger(std::string_view text, I& out) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // Parse the magnitude as unsigned, then apply the sign with a range check.
    unsigned long long mag = 0;
    // Fails with an error code when the digits exceed 64 bits, so a very long number is rejected
    // instead of wrapping.
    auto r = std::from_chars(s.data(), s.data() + s.size(), mag);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    using U = std::make_unsigned_t<I>;
    const unsigned long long maxPos = static_cast<U>(std::numeric_limits<I>::max());
    if (negative) {
        // The negative side reaches one further than the positive: for int32_t, maxPos is
        // 2147483647, so "-2147483648" passes and "-2147483649" fails. That lowest value is
        // assigned directly because its magnitude does not fit in I.
        if (mag > maxPos + 1) return false;
        out = mag == maxPos + 1 ? std::numeric_limits<I>::min() : static_cast<I>(-static_cast<I>(mag));
    } else {
        if (mag > maxPos) return false;
        out = static_cast<I>(mag);
    }
    return true;
}

// Reads the whole trimmed text or fails, leaving out untouched. from_chars ignores the locale, so
// "1.5" and "1e3" are read while "1,5" fails on the leftover text.
bool parseFloat(std::string_view text, float& out) {
    std::string_view s = trim(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is removed by hand; without this test
        // "+-1" would be read as -1.
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return false;
    }
    if (s.empty()) return false;
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    // "nan", "inf" and texts beyond the float range are no number the game can use.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

// Calls onItem for each piece between semicolons, empty ones included: "1;2;" gives "1", "2" and
// "". Empty input gives no items at all. The views point into value, so a callback that keeps an
// item must copy it.
template <class F>
void splitList(std::string_view value, F&& onItem) {
    if (value.empty()) return;
    size_t start = 0;
    while (true) {
        size_t sep = value.find(';', start);
        onItem(value.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
}

constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Differs from kBase64 in the last two characters, so base64Decode() does not accept text that
// contains them.
constexpr const char* kUrlSafe64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr const char* kHex = "0123456789abcdef";

}  // namespace

// ---- clock and calendar ----

int64_t Tools::nowSecond() { return engine::WallClock::nowTicks() / engine::WallClock::kTicksPerSecond; }

int64_t Tools::nowMillisecond() { return engine::WallClock::nowTicks() / engine::WallClock::kTicksPerMillisecond; }

int64_t Tools::monotonicMillisecond() { return engine::WallClock::monotonicMilliseconds(); }

// Compares calendar dates, not the distance in time: one second before midnight and midnight
// itself are different days. The order of the arguments does not matter.
bool Tools::isOneDay(int64_t sec1, int64_t sec2) {
    auto a = dateOfSecond(sec1), b = dateOfSecond(sec2);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool Tools::isOneWeek(int64_t sec1, int64_t sec2) {
    auto d = dateOfSecond(sec1);
    // Days since the week began at weekday 1; weekday 0 counts as its last day, hence 6.
    int64_t days = d.weekday == 0 ? 6 : d.weekday - 1;
    // Goes back to midnight of the week's first day. Weekday 3 at 10:00:00 subtracts 2 * 86400 +
    // 36000 = 208800 seconds.
    int64_t weekStart = sec1 - (days * kSecondsPerDay + d.hour * 3'600 + d.minute * 60 + d.second);
    return weekStart <= sec2 && sec2 <= weekStart + kSecondsPerWeek;
}

// The first field that differs decides, so the day is compared only within the same year and
// month: asking for 28 February on 5 March gives true although 28 is above 5. The day itself
// counts as arrived.
bool Tools::isArrivedDay(int year, int month, int day) {
    auto now = dateOfSecond(nowSecond());
    if (year != now.year) return year < now.year;
    if (month != now.month) return month < now.month;
    return now.day >= day;
}

std::string Tools::formatFullTime() {
    auto d = engine::WallClock::toDate(engine::WallClock::nowTicks());
    return Format::format("{0:0000}-{1:00}-{2:00} {3:00}:{4:00}:{5:00}", d.year, d.month, d.day, d.hour, d.minute,
                          d.second);
}

// ---- formatting ----

std::string Tools::formatTime(int64_t secTime, bool bAutoHideHour) {
    // Zero and negative times show as zeros, so a countdown that has run out never displays a
    // minus sign.
    if (secTime <= 0) return bAutoHideHour ? "00:00" : "00:00:00";
    // Hours are not wrapped into days: 90000 seconds gives 25:00:00.
    int64_t h = secTime / 3'600, m = (secTime / 60) % 60, s = secTime % 60;
    if (!bAutoHideHour) return Format::format("{0:00}:{1:00}:{2:00}", h, m, s);
    // Hours are left unpadded in this form: 3599 gives 59:59 and 3661 gives 1:01:01, where the
    // full form gives 01:01:01.
    std::string hours = secTime < 3'600 ? "" : std::to_string(h) + ":";
    return Format::format("{0}{1:00}:{2:00}", hours, m, s);
}

std::string Tools::formatNumber(int64_t targetValue, bool) { return std::to_string(targetValue); }

// ---- random ----

int32_t Tools::random(int32_t min, int32_t max) {
    // Both ends are included and may come in either order.
    if (min > max) std::swap(min, max);
    // Random::range excludes its upper bound, so random(1, 6) asks for range(1, 7). INT32_MAX is
    // handled apart because adding 1 to it would overflow.
    if (max < INT32_MAX) return engine::Random::range(min, max + 1);
    // [min, INT32_MAX]: shift down by one so the exclusive bound fits.
    return engine::Random::range(min - (min > INT32_MIN ? 1 : 0), max) + (min > INT32_MIN ? 1 : 0);
}

// Draws from 1 to value; anything below 1 returns 1 without a draw.
int32_t Tools::random(int32_t value) { return value < 1 ? 1 : random(1, value); }

float Tools::random() { return engine::Random::value(); }

// The rate is in percent: 30 succeeds for 30 of the 100 possible draws, and 100 or more always
// succeeds.
bool Tools::randomEnable(int32_t rate) {
    if (rate <= 0) return false;
    return random(1, 100) <= rate;
}

// Unlike the integer overload, the rate is compared directly with Random::value() and is not a
// percentage. The argument's type picks the overload, so 1 and 1.0f mean very different chances.
bool Tools::randomEnable(float rate) {
    if (rate <= 0) return false;
    return engine::Random::value() <= rate;
}

// Picks an index with a chance in proportion to its weight, or returns -1 when the weights are
// empty or do not add up to more than zero.
int32_t Tools::circleRandom(const std::vector<int32_t>& weights) {
    int64_t sum = 0;
    for (int32_t w : weights) sum += w;
    if (sum <= 0) return -1;
    // The sum is kept in 64 bits so that adding weights cannot overflow, then capped to what
    // random() can take.
    int64_t d = random(1, static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
    for (size_t i = 0; i < weights.size(); ++i) {
        // With weights 10, 30, 60 and d = 35, the first is too small and leaves d = 25, and 30
        // covers that, so index 1 is returned. d stays at least 1, so a zero weight is never
        // picked.
        if (weights[i] >= d) return static_cast<int32_t>(i);
        d -= weights[i];
    }
    return -1;
}

// ---- parsing ----

int32_t Tools::safeParseInt(std::string_view value, int32_t defaultValue) {
    int32_t v = 0;
    // A number outside the 32-bit range gives the default, not the nearest limit; safeParseLong()
    // still reads "3000000000".
    return parseInteger(value, v) ? v : defaultValue;
}

int64_t Tools::safeParseLong(std::string_view value, int64_t defaultValue) {
    int64_t v = 0;
    return parseInteger(value, v) ? v : defaultValue;
}

float Tools::safeParseFloat(std::string_view value, float defaultValue) {
    float v = 0;
    return parseFloat(value, v) ? v : defaultValue;
}

// Everything is true except empty text, "0" and "false" in any letter case. Blanks are not
// trimmed, so " 0" is true, as are "no" and "00".
bool Tools::safeParseBool(std::string_view value) {
    if (value.empty() || value == "0") return false;
    if (value.size() == 5) {
        std::string lower(value);
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "false") return false;
    }
    return true;
}

// Items are kept exactly as written, blanks included: "a; b" gives "a" and " b".
std::vector<std::string> Tools::safeParseST(std::string_view value) {
    std::vector<std::string> out;
    splitList(value, [&](std::string_view item) { out.emplace_back(item); });
    return out;
}

std::vector<int32_t> Tools::safeParseIT(std::string_view value) {
    std::vector<int32_t> out;
    // An unreadable item becomes 0 instead of being dropped, so the others keep their positions:
    // "1;x;3" gives 1, 0, 3.
    splitList(value, [&](std::string_view item) { out.push_back(safeParseInt(item, 0)); });
    return out;
}

std::vector<float> Tools::safeParseFT(std::string_view value) {
    std::vector<float> out;
    splitList(value, [&](std::string_view item) { out.push_back(safeParseFloat(item, 0)); });
    return out;
}

// ---- packing ----

Tools::Bytes Tools::zipBytes(const Bytes& data) {
    z_stream zs{};
    // 15 is the largest window and the added 16 makes zlib write a gzip header and trailer.
    // unzipBytes() must use the same wrapper.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zipBytes: deflateInit2 failed");
    // deflate() is called once with Z_FINISH, which completes only if the output has room for the
    // worst case; deflateBound gives that size.
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    deflateEnd(&zs);
    // Checked after deflateEnd so that the stream's memory is released on failure too.
    if (rc != Z_STREAM_END) throw std::runtime_error("zipBytes: deflate failed");
    out.resize(produced);
    return out;
}

// Inflates in pieces of 512 bytes because the unpacked size is not known beforehand. Throws on
// input that is damaged, cut short or empty.
Tools::Bytes Tools::unzipBytes(const Bytes& buffer) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK) throw std::runtime_error("unzipBytes: inflateInit2 failed");
    zs.next_in = const_cast<Bytef*>(buffer.data());
    zs.avail_in = static_cast<uInt>(buffer.size());
    Bytes out;
    uint8_t chunk[512];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Z_BUF_ERROR, which means no progress was possible, also ends here. That catches empty
        // input and a stream cut off just as a chunk was filled.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw std::runtime_error(std::string("unzipBytes: damaged gzip stream") + (zs.msg ? std::string(": ") + zs.msg : ""));
        }
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // All input is used and the chunk still has room, so no further output can come although
        // the end was not reached. A full chunk proves nothing, since more output may be waiting,
        // and the loop goes round again.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            throw std::runtime_error("unzipBytes: truncated gzip stream");
        }
    }
    inflateEnd(&zs);
    return out;
}

// Packs the raw bytes of the text without a terminator or any change of encoding, so unzipString()
// returns exactly the same bytes.
Tools::Bytes Tools::zipString(std::string_view str) { return zipBytes(Bytes(str.begin(), str.end())); }

std::string Tools::unzipString(const Bytes& buffer) {
    Bytes b = unzipBytes(buffer);
    return std::string(b.begin(), b.end());
}

std::string Tools::zipBytesToBase64(const Bytes& data) { return base64Encode(zipBytes(data)); }

Tools::Bytes Tools::unzipBase64ToBytes(std::string_view str) { return unzipBytes(base64Decode(str)); }

std::string Tools::base64Encode(const Bytes& data) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < data.size(); i += 3) {
        // Three bytes form 24 bits, cut into four groups of six: 77, 97, 110 give the indices 19,
        // 22, 5, 46, which is "TWFu".
        uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out.push_back(kBase64[(v >> 6) & 63]);
        out.push_back(kBase64[v & 63]);
    }
    size_t rest = data.size() - i;
    // A leftover byte fills two characters and two leftover bytes fill three, the missing low bits
    // being zero. Padding completes the group: "M" gives "TQ==" and "Ma" gives "TWE=".
    if (rest == 1) {
        uint32_t v = data[i] << 16;
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out += "==";
    } else if (rest == 2) {
        uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out.push_back(kBase64[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

Tools::Bytes Tools::base64Decode(std::string_view text) {
    // White space is skipped, as the platform's decoder does.
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s.push_back(c);
    // Counted after white space is removed. Text without its padding is rejected here, while empty
    // text passes and gives no bytes.
    if (s.size() % 4 != 0) throw std::runtime_error("base64: length is not a multiple of 4");
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    Bytes out;
    out.reserve(s.size() / 4 * 3);
    for (size_t i = 0; i < s.size(); i += 4) {
        int pad = 0;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s[i + k];
            if (c == '=') {
                // Padding only in the last group, only at its end.
                if (i + 4 != s.size() || k < 2) throw std::runtime_error("base64: misplaced padding");
                ++pad;
                // Shifting in zeros keeps the real bits at the top of the 24, so the bytes below
                // are taken from the same places with or without padding.
                v <<= 6;
                continue;
            }
            // Once padding has begun, only more padding may follow, so "TQ=A" is refused.
            if (pad) throw std::runtime_error("base64: misplaced padding");
            int x = value(c);
            if (x < 0) throw std::runtime_error("base64: invalid character");
            v = (v << 6) | static_cast<uint32_t>(x);
        }
        // One padding character leaves two bytes and two leave one: "TWE=" gives 77 and 97.
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

// ---- files ----

bool Tools::ExistsDirectory(const std::string& path) { return std::filesystem::is_directory(path); }

// Also creates missing parent directories; a directory that already exists is no error.
void Tools::CreateDirectory(const std::string& path) { std::filesystem::create_directories(path); }

// Removes the directory with everything in it. A missing directory throws, whereas DeleteFile()
// accepts a missing file.
void Tools::DeleteDirectory(const std::string& path) {
    if (!std::filesystem::is_directory(path))
        throw std::filesystem::filesystem_error("DeleteDirectory: no such directory", path,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    std::filesystem::remove_all(path);
}

bool Tools::ExistsFile(const std::string& file) { return std::filesystem::is_regular_file(file); }

void Tools::DeleteFile(const std::string& file) {
    // Needed because std::filesystem::remove would also delete an empty directory.
    if (std::filesystem::is_directory(file))
        throw std::filesystem::filesystem_error("DeleteFile: path is a directory", file,
                                                std::make_error_code(std::errc::is_a_directory));
    std::filesystem::remove(file);
}

void Tools::WriteAllText(const std::string& file, const std::string& text) {
    // Binary mode keeps line endings as given. Existing content is replaced, and a missing parent
    // directory makes the open fail.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("WriteAllText: cannot open " + file);
    out << text;
    // Closing flushes the buffer, so a write that fails only at that point, on a full disk for
    // instance, is still seen by the check that follows.
    out.close();
    if (!out) throw std::runtime_error("WriteAllText: cannot write " + file);
}

std::string Tools::ReadAllText(const std::string& fileName) {
    // A missing file reads as empty text, so a caller who must tell the two apart has to ask
    // ExistsFile() first.
    if (!std::filesystem::is_regular_file(fileName)) return "";
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw std::runtime_error("ReadAllText: cannot open " + fileName);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---- identifiers ----

std::string Tools::generateUUID() {
    // Each x becomes a hex digit and y a restricted one; the dashes and the 4 are copied as they
    // stand.
    static constexpr std::string_view kTemplate = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    uint64_t acc = static_cast<uint64_t>(engine::WallClock::nowTicks());
    std::string out;
    out.reserve(kTemplate.size());
    for (char c : kTemplate) {
        uint64_t r = static_cast<uint64_t>(std::floor(engine::Random::value() * 16.0f));
        // Adds a random digit to the lowest hex digit of the time and carries the rest on: acc =
        // 42 and r = 9 give t = 51, digit 3 and a new acc of 3. Dashes and the 4 use up a step as
        // well.
        uint64_t t = acc + r;
        uint64_t digit = t % 16;
        acc = t / 16;
        // For y, the digit keeps its low two bits and gets the 8 bit, so the result is 8, 9, a or
        // b: 6 becomes 2 | 8 = 10, written a.
        if (c == 'x')
            out.push_back(kHex[digit]);
        else if (c == 'y')
            out.push_back(kHex[(digit & 3) | 8]);
        else
            out.push_back(c);
    }
    return out;
}

// Shortens a UUID from 32 hex digits to 22 characters. Dashes are ignored wherever they stand; a
// wrong length or any character outside 0-9 and a-f, capitals included, gives an empty string.
std::string Tools::compressUuid(std::string_view uuid) {
    std::string hex;
    hex.reserve(32);
    for (char c : uuid)
        if (c != '-') hex.push_back(c);
    if (hex.size() != 32) return "";
    int v[32];
    for (int i = 0; i < 32; ++i) {
        const char* p = std::char_traits<char>::find(kHex, 16, hex[i]);
        if (!p) return "";
        v[i] = static_cast<int>(p - kHex);
    }
    // The first two digits are kept as text because the remaining 30 divide evenly into groups of
    // three.
    std::string out = hex.substr(0, 2);
    for (int i = 2; i < 32; i += 3) {
        int a = v[i], b = v[i + 1], c = v[i + 2];
        // Three hex digits are 12 bits, which make two characters of six bits. For 1, b, d the
        // indices are 1 * 4 + 2 = 6 and 3 * 16 + 13 = 61, giving "G9".
        out.push_back(kUrlSafe64[(a * 4) | (b / 4)]);
        out.push_back(kUrlSafe64[((b & 3) * 16) | c]);
    }
    return out;
}

void Tools::logFieldError(const std::string& message) { engine::Log::error(Format::format("getFieldValue error:{0}", message)); }

// ---- clicks ----

bool Tools::acceptClick(float clickDeltaTime, const std::string& clickSound, double& nextAllowedTime) {
    // A delay of zero or less turns the limit off and leaves nextAllowedTime as it was.
    if (clickDeltaTime > 0) {
        // A refused click plays no sound and does not extend the wait: with a delay of 0.5
        // accepted at time 10, a click at 10.3 is refused and one at 10.5 is accepted.
        if (engine::Time::time() < nextAllowedTime) return false;
        nextAllowedTime = engine::Time::time() + clickDeltaTime;
    }
    ClickSound::play(clickSound);
    return true;
}

// ---- vectors, textures, sprites ----

engine::Vector3 Tools::vector3Rotate(engine::Vector3 source, engine::Vector3 axis, float angle) {
    return engine::Quaternion::angleAxis(angle, axis) * source;
}

engine::Quaternion Tools::nodeRotateRotation(engine::Transform& source, engine::Vector3 axis, float angle, bool apply) {
    engine::Quaternion q = engine::Quaternion::angleAxis(angle, axis);
    // Turns the forward and up directions and builds the new rotation from the pair; up is needed
    // because forward alone leaves the roll open. The transform changes only when apply is set.
    engine::Quaternion look = engine::Quaternion::lookRotation(q * source.forward(), q * source.up());
    if (apply) source.setRotation(look);
    return look;
}

engine::Vector3 Tools::rotateY(int32_t rad, engine::Vector3 inDir) {
    // Height is dropped and the length normalised, so only the horizontal direction of the input
    // matters.
    engine::Vector3 flat = engine::Vector3(inDir.x, 0, inDir.z).normalized();
    // The angle is a whole number of radians, not degrees: turning the x direction by 1 gives
    // about (0.54, 0, 0.84).
    double c = std::cos(static_cast<double>(rad)), s = std::sin(static_cast<double>(rad));
    return {static_cast<float>(c * flat.x - s * flat.z), 0.0f, static_cast<float>(s * flat.x + c * flat.z)};
}

// The angle is in degrees, with 0 along x and 90 along y: radius 2 at 90 lies 2 above the centre.
engine::Vector2 Tools::getCircleBorderPosPoint(engine::Vector2 centerPos, float radius, float rot) {
    double r = static_cast<double>(rot) * M_PI / 180.0;
    return {static_cast<float>(centerPos.x + radius * std::cos(r)), static_cast<float>(centerPos.y + radius * std::sin(r))};
}

std::vector<engine::Vector2> Tools::getCircleBorderPosPointArr(engine::Vector2 centerPos, float radius, float rotSpan) {
    std::vector<engine::Vector2> out;
    // A span of zero would never reach 360 and the loop would not end. Written with a negation so
    // that NaN is refused too.
    if (!(rotSpan > 0)) return out;
    for (int i = 0;; ++i) {
        // Multiplying, instead of adding the span each time, keeps rounding errors from building
        // up.
        float rot = static_cast<float>(i) * rotSpan;
        // 360 itself is left out because it repeats the point at 0: a span of 90 gives four
        // points.
        if (!(rot < 360.0f)) break;
        out.push_back(getCircleBorderPosPoint(centerPos, radius, rot));
    }
    return out;
}

float Tools::easeOutLogic(float val) { return std::sin(val * 1.5707964f); }

std::shared_ptr<engine::Texture2D> Tools::textureToTexture2D(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return nullptr;
    return std::make_shared<engine::Texture2D>(texture->name(), texture->width, texture->height);
}

std::shared_ptr<engine::Sprite> Tools::LoadSourceSprite(const std::string& relativePath) {
    auto sprite = engine::Resources::loadSprite(relativePath);
    if (!sprite) return nullptr;
    // Builds a separate Sprite object from the loaded one's name, texture and rectangle, so the
    // caller does not receive the loaded object itself.
    return std::make_shared<engine::Sprite>(sprite->name(), sprite->texture, sprite->rect);
}
