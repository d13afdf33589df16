#pragma once
// The game's one road to the SDK. Commands leave as one JSON text {"cmd","data"} through
// the SDK facade; replies come back through the facade's reply sink, which init() fixes to
// this bridge, and each is routed by its "cmd" to the one handler registered for that name
// (the first registration wins) and converted into the handler's record.
//
// A reply that is not JSON, has no "cmd" or "data", names no registered handler or whose
// data does not convert is logged and dropped; no failure reaches the sender, the SDK or
// the player. Replies are parsed under the JSON nesting and size limits. Logged reply and
// exception texts are cut to 2 KB, and those of replies that may carry the save record or a
// gift code are masked. Replies that the game receives and never
// handles (knownUnhandled) are noted at info level instead of a warning each.
// Main thread only; all state is static.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "game/channel/SdkRecordJson.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

class SdkBridge : public engine::Component {
public:
    // The component on the persistent object "SdkBridge"; null until init ran.
    static inline SdkBridge* Inst = nullptr;

    // The envelope: cmd, then data (as JSON text).
    struct MSG_STRUCT {
        std::string cmd;
        std::string data = "null";
        MSG_STRUCT() = default;
        explicit MSG_STRUCT(std::string c) : cmd(std::move(c)) {}
        std::string toJsonText() const;
    };

    struct ParserBase {
        // The reply name the parser is registered under.
        std::string cmd;
        virtual ~ParserBase() = default;
        // Converts the data text and calls the handler; throws what either raises.
        virtual void parse(const std::string& text) = 0;
    };

    // T: a result record (with a field list) or engine::Json for the generic value.
    template <class T>
    struct CallbackParser : ParserBase {
        std::function<void(const T&)> _callback;
        explicit CallbackParser(std::function<void(const T&)> cb) : _callback(std::move(cb)) {}
        void parse(const std::string& text) override;
    };

    // Creates the bridge once: the persistent object, the facade's reply sink, then the
    // facade's start. A second call does nothing.
    static void init();
    static bool isAllowStartGame();

    // One command; "data": null.
    static void sendToSdk(const std::string& cmd, std::nullptr_t = nullptr);
    // A command record, written in its field order.
    template <class R>
        requires engine::HasFieldList<R>
    static void sendToSdk(const std::string& cmd, const R& record) {
        sendText(cmd, [&] { return SdkStruct::toJsonText(record); });
    }
    // Any other JSON value (a list of strings, an empty object).
    static void sendToSdk(const std::string& cmd, const engine::Json& data);

    // The handler of one reply name; a name already registered is refused with a warning.
    template <class T, class F>
        requires std::invocable<F&, const T&>
    static void registerCmd(const std::string& cmd, F callback) {
        if (callbacks().count(cmd)) {
            engine::Log::warning("the cmd has registed:" + cmd);
            return;
        }
        auto parser = std::make_unique<CallbackParser<T>>(std::function<void(const T&)>(std::move(callback)));
        parser->cmd = cmd;
        callbacks().emplace(cmd, std::move(parser));
        registrationOrder().push_back(cmd);
    }

    static bool hasCmd(const std::string& cmd) { return callbacks().count(cmd) != 0; }
    // Registered names, first registration first.
    static const std::vector<std::string>& registeredCmds() { return registrationOrder(); }
    // Replies of the SDK side that the game never handles.
    static bool isKnownUnhandled(std::string_view cmd);

    void onDestroy() override;
    static void reset();

private:
    static std::unordered_map<std::string, std::unique_ptr<ParserBase>>& callbacks();
    static std::vector<std::string>& registrationOrder();
    static void sendText(const std::string& cmd, const std::function<std::string()>& data);
    // The reply sink given to the facade.
    static void recieveFromSdk(const std::string& jsonStr);
    static void logParseFailure(const std::string& cmd, const std::string& text, const std::exception& e);
    // A reply text or exception text as it may be logged: cut to 2 KB, and masked when the
    // reply may carry the save record or a gift code.
    static std::string forLog(const std::string& cmd, std::string_view text);
};

template <class T>
void SdkBridge::CallbackParser<T>::parse(const std::string& text) {
    T value{};
    try {
        if constexpr (std::is_same_v<T, engine::Json>)
            value = engine::parseLimitedJson<engine::Json>(text);
        else
            value = SdkStruct::fromJsonText<T>(text);
    } catch (const std::exception& e) {
        logParseFailure(this->cmd, text, e);
        throw;
    }
    _callback(value);
}
