#pragma once
// Page callbacks into the SDK by key: the SDK registers a callback of zero to four typed
// parameters (text, integer, floating-point number, boolean) and gets its key; the page
// calls the method "recieveFromJS" of the scene object "MavJSBridge" with
// {"key": key, "values": [arguments]}. Counts and types are checked before the call (a
// null value passes as the type's default); one-shot callbacks are removed once called.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Ref.h"
#include "sdk/core/MavJson.h"

class MavJSBridge : public engine::Component, public engine::MessageReceiver {
public:
    static inline const std::string TAG = "MavJSBridge";
    static inline const std::string OBJECT_NAME = "MavJSBridge";
    static inline const std::string KEY_PREFIX = "MavJSBridge_key:";
    static inline engine::Ref<MavJSBridge> Instance;

    enum class Kind { Text, Integer, Float, Boolean };

    struct JSBridgeItem {
        std::string key;
        bool allTime = false;
        std::vector<Kind> params;
        std::function<void(const std::vector<MavJson>&)> action;
    };

    int code = 0;
    std::map<std::string, JSBridgeItem> callBackDic;

    // Creates the persistent scene object and component once.
    static void startWork();

    template <class... Args>
    static std::string registerCallback(std::function<void(Args...)> callback, bool allTime) {
        static_assert(sizeof...(Args) <= 4, "page callbacks take at most four arguments");
        return add({kindOf<std::decay_t<Args>>()...},
                   [callback = std::move(callback)](const std::vector<MavJson>& values) {
                       invoke<std::decay_t<Args>...>(callback, values, std::index_sequence_for<Args...>{});
                   },
                   allTime);
    }
    static void removeCallback(const std::string& key);

    void recieveFromJS(const std::string& jsonStr);
    bool receiveMessage(const std::string& method, const std::string& arg) override;

private:
    static std::string add(std::vector<Kind> params, std::function<void(const std::vector<MavJson>&)> action,
                           bool allTime);

    template <class T>
    static constexpr Kind kindOf() {
        if constexpr (std::is_same_v<T, std::string>) return Kind::Text;
        else if constexpr (std::is_same_v<T, bool>) return Kind::Boolean;
        else if constexpr (std::is_integral_v<T>) return Kind::Integer;
        else {
            static_assert(std::is_floating_point_v<T>, "page callback parameters are text, integer, number or boolean");
            return Kind::Float;
        }
    }
    template <class T>
    static T valueAs(const MavJson& v) {
        if (v.is_null()) return T{};
        return v.get<T>();
    }
    template <class... Args, class F, size_t... I>
    static void invoke(const F& f, const std::vector<MavJson>& values, std::index_sequence<I...>) {
        f(valueAs<Args>(values[I])...);
    }
};
