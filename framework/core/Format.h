#pragma once
// The composite format helper every caller uses for texts such as "{0}/{1}",
// "{0:00}:{1:00}" or "速度+{0}%": placeholders {index[,alignment][:format]}, "{{" and "}}"
// for braces. Numbers take
//   - custom formats of '0' (digit), '#' (optional digit), '.', ',' (grouping) and '%'
//     ("00", "0.0", "#,##0", "0.##"), with literal text before and after;
//   - standard formats D[n], F[n], N[n], P[n], X[n] / x[n], G.
// Without a format, integers print in plain decimal, floats in their shortest exact form,
// booleans as "True" / "False", null as "". A placeholder whose index has no argument
// or that is malformed is kept as written and logged as an error.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

class FormatArg {
public:
    using Value = std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : v_(v) {}
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && std::is_signed_v<I>)
    FormatArg(I v) : v_(static_cast<int64_t>(v)) {}
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && std::is_unsigned_v<I>)
    FormatArg(I v) : v_(static_cast<uint64_t>(v)) {}
    FormatArg(float v) : v_(v) {}
    FormatArg(double v) : v_(v) {}
    FormatArg(const char* s) : v_(std::string(s ? s : "")) {}
    FormatArg(std::string s) : v_(std::move(s)) {}
    FormatArg(std::string_view s) : v_(std::string(s)) {}

    const Value& value() const { return v_; }
    // The argument as text under a format ("" for none) and alignment.
    std::string render(std::string_view format) const;

private:
    Value v_;
};

struct Format {
    static std::string formatList(std::string_view fmt, std::initializer_list<FormatArg> args);

    template <class... A>
    static std::string format(std::string_view fmt, const A&... args) {
        return formatList(fmt, {FormatArg(args)...});
    }

    // Number texts, shared with Tools.
    static std::string integer(int64_t v, std::string_view format);
    static std::string floating(double v, std::string_view format, bool isFloat);
};
