/*
 * Evaluates a text condition such as "level>=3&&vip" to a bool. The text is turned into prefix
 * tokens by a right-to-left scan, then the tokens are read from the end with a stack of doubles,
 * with names that are neither numbers nor symbols resolved through the caller's callback. Both
 * halves share the SYMBOL table for precedence, argument count and handler. Errors met on the way
 * are logged and end in false.
 */
#include "sdk/core/MavEvalExp.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <stdexcept>

#include "platform/engine/OutsideText.h"
#include "sdk/core/MavLog.h"

namespace {

const std::string kRuleError = "calcExpResults exp规则错误：";

// Blanks vanish everywhere, even inside a name: "a b" becomes "ab".
std::string removeBlanks(const std::string& exp) {
    std::string out;
    out.reserve(exp.size());
    for (char c : exp)
        if (c != '\n' && c != ' ' && c != '\t' && c != '\r') out += c;
    return out;
}

// Deepest group nesting as the right-to-left scan sees it.
int nestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it == ')') deepest = std::max(deepest, ++depth);
        else if (*it == '(' && depth > 0) --depth;
    }
    return deepest;
}

// The length is checked before blanks are removed, so they count too. The depth limit bounds the
// recursion in tokenize, which calls itself once per nested group.
void checkLimits(const std::string& exp) {
    if (exp.size() > MavEvalExp::kMaxLength) throw std::invalid_argument("expression longer than 4096");
    if (nestingDepth(exp) > MavEvalExp::kMaxDepth) throw std::invalid_argument("expression nested deeper than 64");
}

// Returns the expression in prefix order. Scanning from the end, output collects the tokens
// reversed and ops holds pending operators. "1+2*3" leaves output 3,2,*,1 and ops +, which
// reversed gives + 1 * 2 3.
std::vector<std::string> tokenize(const std::string& raw) {
    const auto& symbols = MavEvalExp::SYMBOL();
    std::string text = removeBlanks(raw);
    std::string operand, group;
    std::vector<std::string> output, ops;
    int depth = 0;
    while (!text.empty()) {
        char c = text.back();
        text.pop_back();
        if (c == ')') {
            depth++;
            group.insert(group.begin(), c);
        } else if (c == '(') {
            if (depth == 1) {
                group.insert(group.begin(), c);
                // The group's text includes its parentheses, so they are cut off before recursing.
                // The inner tokens come back in prefix order and are appended reversed to match
                // output.
                auto inner = tokenize(group.substr(1, group.size() - 2));
                output.insert(output.end(), inner.rbegin(), inner.rend());
                depth = 0;
                group.clear();
            } else {
                depth--;
                group.insert(group.begin(), c);
            }
        } else if (depth != 0) {
            group.insert(group.begin(), c);
        } else {
            const MavExpSymBolItem* found = nullptr;
            std::string name;
            for (int len : MavEvalExp::SYMBOLKeys) {
                // c is the symbol's last character, so the other len-1 are taken from the end of
                // text. For ">=" c is "=" and the one before it is ">".
                size_t before = static_cast<size_t>(len - 1);
                if (text.size() < before) continue;
                std::string candidate = text.substr(text.size() - before) + c;
                auto it = symbols.find(candidate);
                if (it != symbols.end()) {
                    found = &it->second;
                    name = candidate;
                    text.erase(text.size() - before);
                    break;
                }
            }
            if (found) {
                if (!operand.empty()) {
                    output.push_back(operand);
                    operand.clear();
                }
                // Strictly greater, so operators of equal order stay pending and group from the
                // left: "8-3-2" becomes - - 8 3 2, which gives 3, not 7.
                while (!ops.empty() && symbols.at(ops.back()).order > found->order) {
                    output.push_back(ops.back());
                    ops.pop_back();
                }
                ops.push_back(name);
            } else {
                operand.insert(operand.begin(), c);
            }
        }
    }
    if (!operand.empty()) output.push_back(operand);
    std::vector<std::string> result;
    for (auto& t : output)
        if (!t.empty()) result.push_back(t);
    for (auto it = ops.rbegin(); it != ops.rend(); ++it) result.push_back(*it);
    return {result.rbegin(), result.rend()};
}

// Digits with an optional decimal point and exponent.
bool parseNumber(const std::string& t, double& out) {
    size_t i = 0, n = t.size();
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    }
    // Needs at least one digit, so "." is refused while ".5" and "5." pass. A sign is not accepted
    // here either; minus is an operator.
    if (digits == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && t[i] == '+') ++i;
        size_t exp = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++exp;
        if (exp == 0) return false;
    }
    if (i != n) return false;
    auto res = std::from_chars(t.data(), t.data() + n, out);
    // from_chars leaves out untouched when the value is out of range, so infinity is set by hand:
    // "1e999" counts as infinite.
    if (res.ec == std::errc::result_out_of_range) out = HUGE_VAL;
    else if (res.ec != std::errc()) return false;
    return true;
}

std::string formatValue(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Gives the shortest text that reads back as the same double, which fits well within 64
    // characters.
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, res.ptr);
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += ',';
        out += parts[i];
    }
    return out;
}

}  // namespace

// Each entry holds order, argument count and handler; a higher order binds tighter. && and ||
// share order -1, so "a||b&&c" means (a||b)&&c. Logical operators take values above 0 as true, so
// a negative number is false. The constants true and false are operators with no arguments.
const std::map<std::string, MavExpSymBolItem>& MavEvalExp::SYMBOL() {
    using A = const std::vector<double>&;
    static const std::map<std::string, MavExpSymBolItem> table = {
        {"true", {4, 0, [](A) { return 1.0; }}},
        {"false", {4, 0, [](A) { return 0.0; }}},
        {"*", {3, 2, [](A a) { return a[0] * a[1]; }}},
        {"/", {3, 2, [](A a) { return a[0] / a[1]; }}},
        {"+", {2, 2, [](A a) { return a[0] + a[1]; }}},
        {"-", {2, 2, [](A a) { return a[0] - a[1]; }}},
        {">=", {1, 2, [](A a) { return a[0] >= a[1] ? 1.0 : 0.0; }}},
        {">", {1, 2, [](A a) { return a[0] > a[1] ? 1.0 : 0.0; }}},
        {"<=", {1, 2, [](A a) { return a[0] <= a[1] ? 1.0 : 0.0; }}},
        {"<", {1, 2, [](A a) { return a[0] < a[1] ? 1.0 : 0.0; }}},
        {"==", {0, 2, [](A a) { return a[0] == a[1] ? 1.0 : 0.0; }}},
        {"!=", {0, 2, [](A a) { return a[0] == a[1] ? 0.0 : 1.0; }}},
        {"&&", {-1, 2, [](A a) { return a[0] > 0 && a[1] > 0 ? 1.0 : 0.0; }}},
        {"||", {-1, 2, [](A a) { return a[0] > 0 || a[1] > 0 ? 1.0 : 0.0; }}},
    };
    return table;
}

// Throws std::invalid_argument beyond the limits, whereas calcExpResults tests them itself first
// and returns false.
std::vector<std::string> MavEvalExp::trimCalcExp(const std::string& exp) {
    checkLimits(exp);
    return tokenize(exp);
}

bool MavEvalExp::calcExpResults(const std::string& exp, const EcpCallback& callback) {
    try {
        if (exp.size() > kMaxLength || nestingDepth(exp) > kMaxDepth) {
            // Cut to the maximum length so that an oversized expression does not flood the log.
            MavLog::logInfo(TAG, kRuleError + exp.substr(0, kMaxLength));
            return false;
        }
        auto tokens = trimCalcExp(exp);
        MavLog::logInfo(TAG, "calcExpResults expArray:" + join(tokens));
        // An empty expression counts as a met condition. One of blanks only is not empty here: it
        // yields no tokens, leaves the stack empty and ends in false.
        if (exp.empty()) return true;
        const auto& symbols = SYMBOL();
        std::deque<double> stack;  // back is the top
        // Read from the last token, operands are on the stack before their operator.
        for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
            const std::string& t = *it;
            double number = 0;
            if (parseNumber(t, number)) {
                stack.push_back(number);
            } else if (auto sym = symbols.find(t); sym != symbols.end()) {
                std::vector<double> args;
                for (int i = 0; i < sym->second.argCount; ++i) {
                    // Reached when an operand is missing: "-3" pushes 3, and the minus finds no
                    // second value, so the result is false.
                    if (stack.empty()) throw std::runtime_error("Stack empty.");
                    // The top is the left operand, so a[0] is the left side: for "8-3", a[0] is 8
                    // and a[1] is 3.
                    args.push_back(stack.back());
                    stack.pop_back();
                }
                stack.push_back(sym->second.handler(args));
            } else if (callback) {
                double v = callback(t);
                MavLog::logInfo(TAG, "key:" + t + " value:" + formatValue(v));
                stack.push_back(v);
            } else {
                // Without a callback an unknown name counts as 0.
                stack.push_back(0);
            }
        }
        std::vector<std::string> left;
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) left.push_back(formatValue(*it));
        MavLog::logInfo(TAG, "calcExpResults：" + join(left));
        if (stack.empty()) throw std::runtime_error("Stack empty.");
        // A well-formed expression leaves one value, and only a value above 0 is true.
        return stack.front() > 0;
    } catch (const std::exception& e) {
        MavLog::logInfo(TAG, kRuleError + engine::cutForLog(e.what()));
        // Catches the throws above as well as exceptions from the callback; the next handler takes
        // types not derived from std::exception.
        return false;
    } catch (...) {
        MavLog::logInfo(TAG, kRuleError + "unknown error");
        return false;
    }
}
