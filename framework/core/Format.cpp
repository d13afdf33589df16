/*
 * Turns a template and its arguments into text. formatList scans the template once, copies literal
 * text and passes each valid placeholder's argument to FormatArg::render, which chooses integer or
 * floating by the stored type. Those two handle the standard letters and send other formats to
 * custom, which counts digit placeholders and keeps the text around them. Fixed-point results are
 * rounded from the magnitude in fixedParts and get their sign afterwards, so a value that rounds
 * to zero shows no minus.
 */
#include "framework/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/engine/Log.h"

namespace {

// Adds a comma wherever the digits still to come are a multiple of three: "1234567" has 6 left
// after the 1 and 3 after the 4, giving "1,234,567". Expects bare digits, since a sign would be
// counted too.
std::string groupDigits(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

// Fixed-point text of |v| with `decimals` digits: integer part and fraction.
void fixedParts(double v, int decimals, std::string& intPart, std::string& frac) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
    std::string s = buf;
    auto dot = s.find('.');
    intPart = dot == std::string::npos ? s : s.substr(0, dot);
    frac = dot == std::string::npos ? "" : s.substr(dot + 1);
}

// Empty text counts as zero, so custom can ask after stripping zeros: -0.4 under "#" leaves both
// parts empty and gets no minus.
bool isZeroText(const std::string& i, const std::string& f) {
    for (char c : i)
        if (c != '0') return false;
    for (char c : f)
        if (c != '0') return false;
    return true;
}

// Empty text succeeds without touching out, so the caller's -1 still means no precision was given.
// Trailing characters or a value outside 0 to 99 fail, and the caller falls back to custom.
bool parsePrecision(std::string_view s, int& out) {
    if (s.empty()) return true;
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0 || v > 99) return false;
    out = v;
    return true;
}

std::string shortest(double v, bool isFloat) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // The float overload finds the fewest digits that restore the float: 0.1f gives "0.1", where
    // its widened double would give "0.10000000149011612".
    auto r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                     : std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (s == "-0") s = "0";
    return s;
}

// Custom numeric format: literal prefix, digit placeholders, literal suffix.
std::string custom(double v, std::string_view fmt) {
    size_t first = fmt.find_first_of("0#");
    if (first == std::string_view::npos) return std::string(fmt);
    size_t last = fmt.find_last_of("0#");
    std::string_view prefix = fmt.substr(0, first), body = fmt.substr(first, last - first + 1),
                     suffix = fmt.substr(last + 1);
    // A '.' may sit just after the last placeholder ("0."), and so on: keep it simple and
    // treat the body as integer and fraction placeholders around the first '.'.
    size_t dot = body.find('.');
    std::string_view ip = body.substr(0, dot), fp = dot == std::string_view::npos ? "" : body.substr(dot + 1);
    bool grouping = ip.find(',') != std::string_view::npos;
    int minInt = 0, minFrac = 0, maxFrac = 0;
    for (char c : ip)
        if (c == '0') ++minInt;
    for (char c : fp) {
        if (c == '0') {
            ++minFrac;
            ++maxFrac;
        } else if (c == '#') {
            ++maxFrac;
        }
    }
    // Scaling comes before rounding, so the decimals apply to the percentage: 0.256 under "0%"
    // prints "26%".
    if (fmt.find('%') != std::string_view::npos) v *= 100;
    std::string intPart, frac;
    fixedParts(v, maxFrac, intPart, frac);
    while (static_cast<int>(frac.size()) > minFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
    // Leading zeros only as many as the '0' placeholders ask for.
    size_t nz = intPart.find_first_not_of('0');
    // Strips every leading zero, then pads back to minInt: 7 under "00" becomes "07", and 0.5
    // under "#.#" becomes ".5".
    intPart = nz == std::string::npos ? "" : intPart.substr(nz);
    while (static_cast<int>(intPart.size()) < minInt) intPart.insert(intPart.begin(), '0');
    // Grouping follows the padding, so added zeros are grouped as well: 7 under "0,000" prints
    // "0,007".
    if (grouping) intPart = groupDigits(intPart);
    std::string out;
    bool negative = v < 0 && !isZeroText(intPart, frac);
    // The minus goes before the literal prefix: -5 under "x0" prints "-x5".
    if (negative) out.push_back('-');
    out += prefix;
    out += intPart;
    if (!frac.empty()) {
        out.push_back('.');
        out += frac;
    }
    out += suffix;
    return out;
}

}  // namespace

std::string Format::integer(int64_t v, std::string_view fmt) {
    if (fmt.empty()) return std::to_string(v);
    char k = fmt[0];
    int prec = -1;
    bool standard = (k == 'D' || k == 'd' || k == 'X' || k == 'x' || k == 'N' || k == 'n' || k == 'F' ||
                     k == 'f' || k == 'P' || k == 'p' || k == 'G' || k == 'g') &&
                    parsePrecision(fmt.substr(1), prec);
    if (!standard) return custom(static_cast<double>(v), fmt);
    if (k == 'D' || k == 'd') {
        // Unsigned subtraction yields the magnitude even for INT64_MIN, whose negation would
        // overflow int64_t. The sign stays outside the padding, so -5 under "D3" prints "-005".
        uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        std::string digits = std::to_string(mag);
        while (prec > 0 && static_cast<int>(digits.size()) < prec) digits.insert(digits.begin(), '0');
        return (v < 0 ? "-" : "") + digits;
    }
    if (k == 'X' || k == 'x') {
        char buf[32];
        // The cast shows negatives as 64-bit two's complement, so -1 prints sixteen F digits
        // whatever the width of the original argument.
        std::snprintf(buf, sizeof buf, k == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(v));
        std::string digits = buf;
        while (prec > 0 && static_cast<int>(digits.size()) < prec) digits.insert(digits.begin(), '0');
        return digits;
    }
    if (k == 'G' || k == 'g') return std::to_string(v);
    return floating(static_cast<double>(v), fmt, false);
}

std::string Format::floating(double v, std::string_view fmt, bool isFloat) {
    if (fmt.empty() || fmt == "G" || fmt == "g" || fmt == "R" || fmt == "r") return shortest(v, isFloat);
    // Non-finite values ignore the format, because fixedParts would pass letters on as if they
    // were digits.
    if (std::isnan(v) || std::isinf(v)) return shortest(v, isFloat);
    char k = fmt[0];
    int prec = -1;
    bool standard = (k == 'F' || k == 'f' || k == 'N' || k == 'n' || k == 'P' || k == 'p') &&
                    parsePrecision(fmt.substr(1), prec);
    if (!standard) return custom(v, fmt);
    if (prec < 0) prec = 2;
    double x = (k == 'P' || k == 'p') ? v * 100 : v;
    std::string intPart, frac;
    fixedParts(x, prec, intPart, frac);
    if (k == 'N' || k == 'n' || k == 'P' || k == 'p') intPart = groupDigits(intPart);
    std::string out = (x < 0 && !isZeroText(intPart, frac)) ? "-" : "";
    out += intPart;
    if (!frac.empty()) out += "." + frac;
    if (k == 'P' || k == 'p') out += " %";
    return out;
}

std::string FormatArg::render(std::string_view fmt) const {
    return std::visit(
        [&](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) return "";
            else if constexpr (std::is_same_v<X, bool>) return x ? "True" : "False";
            else if constexpr (std::is_same_v<X, int64_t>) return Format::integer(x, fmt);
            else if constexpr (std::is_same_v<X, uint64_t>) {
                // A value above INT64_MAX would turn negative in the cast below, so it prints in
                // plain decimal and its format is ignored.
                if (fmt.empty() || x > static_cast<uint64_t>(INT64_MAX)) return std::to_string(x);
                return Format::integer(static_cast<int64_t>(x), fmt);
            } else if constexpr (std::is_same_v<X, float>) return Format::floating(x, fmt, true);
            else if constexpr (std::is_same_v<X, double>) return Format::floating(x, fmt, false);
            else return x;
        },
        v_);
}

std::string Format::formatList(std::string_view fmt, std::initializer_list<FormatArg> args) {
    // Pointers give access by index without copying string arguments; the list's elements outlive
    // this call.
    std::vector<const FormatArg*> argv;
    argv.reserve(args.size());
    for (auto& a : args) argv.push_back(&a);
    std::string out;
    out.reserve(fmt.size() + 16);
    size_t i = 0, n = fmt.size();
    while (i < n) {
        char c = fmt[i];
        if (c == '}') {
            out.push_back('}');
            i += (i + 1 < n && fmt[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && fmt[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        size_t close = fmt.find('}', i + 1);
        if (close == std::string_view::npos) {
            engine::Log::error("Format: unclosed placeholder in \"" + std::string(fmt) + "\"");
            out.append(fmt.substr(i));
            break;
        }
        std::string_view inner = fmt.substr(i + 1, close - i - 1);
        std::string_view spec;
        // The colon is split off before the comma is sought, so the comma in "{0:#,##0}" stays in
        // the format and is not read as an alignment.
        if (auto colon = inner.find(':'); colon != std::string_view::npos) {
            spec = inner.substr(colon + 1);
            inner = inner.substr(0, colon);
        }
        int align = 0;
        bool ok = true;
        if (auto comma = inner.find(','); comma != std::string_view::npos) {
            std::string_view a = inner.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            auto r = std::from_chars(a.data(), a.data() + a.size(), align);
            // The whole text must be a number: from_chars takes a leading minus but no spaces,
            // hence the trimming above.
            ok = r.ec == std::errc() && r.ptr == a.data() + a.size();
            inner = inner.substr(0, comma);
        }
        while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
        int index = -1;
        auto r = std::from_chars(inner.data(), inner.data() + inner.size(), index);
        ok = ok && !inner.empty() && r.ec == std::errc() && r.ptr == inner.data() + inner.size() && index >= 0 &&
             static_cast<size_t>(index) < argv.size();
        if (!ok) {
            engine::Log::error("Format: bad placeholder {" + std::string(fmt.substr(i + 1, close - i - 1)) +
                               "} in \"" + std::string(fmt) + "\"");
            out.append(fmt.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        std::string text = argv[index]->render(spec);
        // Width is a minimum counted in bytes, and longer text is kept whole: 42 under "{0,5}"
        // gets three spaces in front, under "{0,-5}" three behind.
        int pad = std::abs(align) - static_cast<int>(text.size());
        if (pad > 0 && align > 0) out.append(pad, ' ');
        out += text;
        if (pad > 0 && align < 0) out.append(pad, ' ');
        i = close + 1;
    }
    return out;
}
