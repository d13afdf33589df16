#pragma once
// The game's small web client, one component on the persistent object "Main". Declared
// ahead with Init and the text GET that the privacy viewer uses; the form posts and the
// shared image download come later.
#include <functional>
#include <string>

#include "platform/engine/Component.h"

class MavWebRequest : public engine::Component {
public:
    using TextCallback = std::function<void(bool ok, const std::string& text)>;

    static inline MavWebRequest* Inst = nullptr;

    // Creates the component once, on the object "Main" (made, persistent, when missing).
    static void Init();
    // GET of an absolute http(s) address; callback (true, body) or (false, error text) on the
    // main thread. A malformed address requests nothing and never calls back.
    static void GetRequest(const std::string& url, TextCallback callback);

    void awake() override;
    void onDestroy() override;
    static void reset() { Inst = nullptr; }
};
