#pragma once
// The SDK's HTTP client: one component on the persistent "Main" object; every request
// is a routine on it that waits for the shared transport and calls back on the main
// thread inside a frame. Parameter, header and form maps keep their order.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/net/Form.h"
#include "platform/net/Http.h"
#include "sdk/core/MavBytes.h"

using MavStringMap = std::vector<std::pair<std::string, std::string>>;

class MavHttp : public engine::Component {
public:
    static inline const std::string TAG = "Tools/MavHttp";
    // The live instance, set when the component is created.
    static inline engine::Ref<MavHttp> Inst;

    using SuccText = std::function<void(const std::string&)>;
    using SuccBytes = std::function<void(const MavBytes&)>;
    using Fail = std::function<void(const std::string& error)>;
    using Callback = std::function<void(bool ok, const std::string& text)>;

    // Adds the component to the "Main" object (made and kept across scenes when missing).
    static void Init();

    // Style A: succ(body) or fail(error text).
    void GetData(const std::string& url, const MavStringMap& param, SuccBytes succ, Fail fail);
    void GetData(const std::string& url, SuccBytes succ, Fail fail);
    void GetString(const std::string& url, const MavStringMap& param, SuccText succ, Fail fail);
    void GetString(const std::string& url, SuccText succ, Fail fail);
    void PostJson(const std::string& url, const std::string& json, SuccText succ, Fail fail);
    // Raw bytes to url with the query from param; headers with empty values are not sent.
    void PostData(const std::string& url, const MavStringMap& header, const MavStringMap& param,
                  const MavBytes& bytes, SuccText succ, Fail fail);
    void PostData(const std::string& url, const MavBytes& bytes, SuccText succ, Fail fail);
    void PostFormFields(const std::string& url, const MavStringMap& param, SuccText succ, Fail fail);

    // Style B: callback(true, body) or callback(false, error text).
    void GetRequest(const std::string& url, Callback callback);
    void GetRequest(const std::string& baseUrl, const MavStringMap& param, Callback callback);
    // The whole text form-encoded as the body.
    void PostRequest(const std::string& url, const std::string& formText, Callback callback);
    void PostJsonRequest(const std::string& url, const std::string& json, Callback callback);
    void PostRequest(const std::string& url, const net::Form& form, Callback callback);
    // The scrambled UTF-8 bytes of content, with "isEncrypt: 1".
    void PostEncryption(const std::string& url, const std::string& content, Callback callback);

    // url + "?" + k=v joined by "&" (keys and values query-encoded); url unchanged for an
    // empty map.
    static std::string buildQuery(const std::string& url, const MavStringMap& param);

    void awake() override;
    void onDestroy() override;

private:
    struct Pending {
        bool done = false;
        net::Response response;
    };
    using Finish = std::function<void(const net::Response&)>;

    // Sends the request (after the absolute-URL check when `checkUrl`) and finishes on
    // this component's routine.
    void start(net::Request request, bool checkUrl, bool logUriFailure, Finish finish);
    engine::Routine waitFor(std::shared_ptr<Pending> pending, Finish finish);

    static Finish styleA(const std::string& label, SuccText succ, Fail fail);
    static Finish styleABytes(const std::string& label, SuccBytes succ, Fail fail);
    static Finish styleB(const std::string& label, Callback callback);
};
