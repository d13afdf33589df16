#pragma once
// Evaluates infix condition texts ("a>=3&&b<2") to true or false. The text is turned
// into prefix order by a right-to-left scan with an operator stack and evaluated from its
// end on a value stack; names are resolved through a callback. Any error gives false; a
// text longer than 4 KB or nested deeper than 64 parentheses is an error.
#include <functional>
#include <map>
#include <string>
#include <vector>

using EcpCallback = std::function<double(const std::string& name)>;
using SymBolCallback = std::function<double(const std::vector<double>& args)>;

struct MavExpSymBolItem {
    int order;     // precedence: higher binds tighter
    int argCount;  // operands taken
    SymBolCallback handler;
};

struct MavEvalExp {
    static inline const std::string TAG = "Tools/MavEvalExp";
    static constexpr size_t kMaxLength = 4096;
    static constexpr int kMaxDepth = 64;

    static const std::map<std::string, MavExpSymBolItem>& SYMBOL();
    // Operator lengths tried while scanning, in order.
    static inline const std::vector<int> SYMBOLKeys = {2, 1};

    // The tokens of exp in prefix order. Throws std::invalid_argument beyond the length
    // or depth limit.
    static std::vector<std::string> trimCalcExp(const std::string& exp);
    // The truth of exp (the bottom value > 0); the empty text is true.
    static bool calcExpResults(const std::string& exp, const EcpCallback& callback = nullptr);
};
