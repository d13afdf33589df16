/*
 * Turns HTTP calls into a net::Request and a finishing closure, and hands both to start(). That
 * sends the request, or records a URL failure, in a shared Pending; the waitFor() routine looks at
 * the record once per frame and runs the closure when it is done. The closures come from styleA(),
 * styleABytes() and styleB(), which sort a response into success or failure and log errors. Init()
 * has to run before Inst is used, because it adds the component that fills it.
 */
#include "sdk/core/MavHttp.h"

#include <exception>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"
#include "platform/net/Url.h"
#include "sdk/core/MavCipher.h"
#include "sdk/core/MavLog.h"

namespace {

// Registered during static initialisation, so that a reset also clears the static Inst. Init()
// mentions the constant only to mark it as used.
const bool registered = engine::StaticReset::add("MavHttp", [] { MavHttp::Inst.reset(); });

constexpr const char* kUriFailure = "转 uri 失败";
constexpr const char* kJsonType = "application/json;charset=utf-8";
constexpr const char* kOctetType = "application/octet-stream";
constexpr const char* kFormType = "application/x-www-form-urlencoded;charset=utf-8";

net::Request post(const std::string& url, net::Headers headers, std::string body) {
    return net::Request{"POST", url, std::move(headers), std::move(body)};
}

// Copies byte for byte without text conversion, so zero bytes stay in the body and count towards
// its length.
std::string toText(const MavBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

void MavHttp::Init() {
    (void)registered;
    // A repeated call stops here while an instance lives, so it adds no second component.
    if (Inst) {
        MavLog::logInfo(TAG, "MavHttp 已初始化");
        return;
    }
    engine::GameObject* main = engine::GameObject::find("Main");
    if (!main) {
        main = engine::GameObject::create("Main");
        main->setPersistent(true);
        MavLog::logInfo(TAG, "MavHttp 创建Main");
    }
    main->addComponent<MavHttp>();
}

void MavHttp::awake() {
    Inst = this;
    // Init() marks only an object it created itself; this also covers a "Main" that already
    // existed.
    gameObject()->setPersistent(true);
    MavLog::logInfo(TAG, "MavHttp 初始化完成");
}

void MavHttp::onDestroy() {
    // Cleared only by the instance it points to, so destroying another one leaves the live
    // reference alone.
    if (Inst.get() == this) Inst.reset();
}

// Encoding keeps a "&" or "=" inside a key or value from being read as a separator. For "/list"
// with a=1 and b=2 the result is "/list?a=1&b=2". The url should carry no query of its own,
// because the "?" is added without looking for one.
std::string MavHttp::buildQuery(const std::string& url, const MavStringMap& param) {
    if (param.empty()) return url;
    std::string out = url + "?";
    for (size_t i = 0; i < param.size(); ++i) {
        if (i) out += '&';
        out += net::encodeQueryComponent(param[i].first);
        out += '=';
        out += net::encodeQueryComponent(param[i].second);
    }
    return out;
}

// Both outcomes meet in the same Pending and the same routine, so callers get their answer in one
// way whether or not the request was sent.
void MavHttp::start(net::Request request, bool checkUrl, bool logUriFailure, Finish finish) {
    auto pending = std::make_shared<Pending>();
    if (checkUrl && !net::Url::parse(request.url)) {
        // Answered on the routine like every other result, never inside the call.
        if (logUriFailure) MavLog::logError(TAG, kUriFailure);
        pending->done = true;
        pending->response.error = kUriFailure;
        pending->response.status = -1;  // marks the failure as already logged
    } else {
        // Captures the shared record and not this, so a response that arrives after the component
        // is gone still writes to live memory.
        net::Http::send(std::move(request), [pending](const net::Response& res) {
            pending->response = res;
            pending->done = true;
        });
    }
    startRoutine(waitFor(pending, std::move(finish)));
}

// Parameters are taken by value because the coroutine keeps them across its suspensions;
// references to the caller's locals would dangle after the first wait.
engine::Routine MavHttp::waitFor(std::shared_ptr<Pending> pending, Finish finish) {
    // Checked once per frame, after the main-thread queue that delivers the result; never
    // answered inside the call that started the request.
    do {
        co_await engine::WaitFrame{};
    } while (!pending->done);
    // An exception from the caller's callback ends here as a log line and does not leave the
    // routine.
    try {
        if (finish) finish(pending->response);
    } catch (const std::exception& e) {
        engine::Log::error("MavSDK/" + TAG + ": callback failed: " + engine::cutForLog(e.what()));
    } catch (...) {
        engine::Log::error("MavSDK/" + TAG + ": callback failed");
    }
}

// Success passes on the body, failure the transport's error text. Either callback may be empty.
// Status -1 is what start() sets for a URL that did not parse; logging that case is decided there
// by logUriFailure, so it is skipped here.
MavHttp::Finish MavHttp::styleA(const std::string& label, SuccText succ, Fail fail) {
    return [label, succ = std::move(succ), fail = std::move(fail)](const net::Response& res) {
        if (res.ok()) {
            if (succ) succ(res.body);
            return;
        }
        if (res.status != -1) MavLog::logError(TAG, label + res.error);
        if (fail) fail(res.error);
    };
}

// Splits like styleA(), but copies the body into bytes, and only on success.
MavHttp::Finish MavHttp::styleABytes(const std::string& label, SuccBytes succ, Fail fail) {
    return [label, succ = std::move(succ), fail = std::move(fail)](const net::Response& res) {
        if (res.ok()) {
            if (succ) succ(MavBytes(res.body.begin(), res.body.end()));
            return;
        }
        if (res.status != -1) MavLog::logError(TAG, label + res.error);
        if (fail) fail(res.error);
    };
}

// One callback serves both outcomes, so its flag must be checked before the text is read as a
// body.
MavHttp::Finish MavHttp::styleB(const std::string& label, Callback callback) {
    return [label, callback = std::move(callback)](const net::Response& res) {
        if (res.ok()) {
            if (callback) callback(true, res.body);
            return;
        }
        if (res.status != -1) MavLog::logError(TAG, label + res.error);
        if (callback) callback(false, res.error);
    };
}

// The URL check sees the address with its query already attached. A failed check reaches fail
// without a log line.
void MavHttp::GetData(const std::string& url, const MavStringMap& param, SuccBytes succ, Fail fail) {
    start({"GET", buildQuery(url, param), {}, {}}, true, false, styleABytes("GetImpl Error:", std::move(succ), std::move(fail)));
}

void MavHttp::GetData(const std::string& url, SuccBytes succ, Fail fail) {
    GetData(url, MavStringMap{}, std::move(succ), std::move(fail));
}

void MavHttp::GetString(const std::string& url, const MavStringMap& param, SuccText succ, Fail fail) {
    start({"GET", buildQuery(url, param), {}, {}}, true, false, styleA("GetImpl Error:", std::move(succ), std::move(fail)));
}

void MavHttp::GetString(const std::string& url, SuccText succ, Fail fail) {
    GetString(url, MavStringMap{}, std::move(succ), std::move(fail));
}

void MavHttp::PostJson(const std::string& url, const std::string& json, SuccText succ, Fail fail) {
    // Shares the byte path: the text becomes bytes here and the same text again in PostData(),
    // unchanged.
    PostData(url, {{"Content-Type", kJsonType}}, {}, MavBytes(json.begin(), json.end()), std::move(succ), std::move(fail));
}

void MavHttp::PostData(const std::string& url, const MavStringMap& header, const MavStringMap& param,
                       const MavBytes& bytes, SuccText succ, Fail fail) {
    net::Headers headers;
    for (auto& [k, v] : header)
        if (!v.empty()) headers.emplace_back(k, v);
    start(post(buildQuery(url, param), std::move(headers), toText(bytes)), true, true,
          styleA("PostImpl Error:", std::move(succ), std::move(fail)));
}

void MavHttp::PostData(const std::string& url, const MavBytes& bytes, SuccText succ, Fail fail) {
    PostData(url, {{"Content-Type", kOctetType}}, {}, bytes, std::move(succ), std::move(fail));
}

// Here param becomes the body, while in PostData() it becomes the query.
void MavHttp::PostFormFields(const std::string& url, const MavStringMap& param, SuccText succ, Fail fail) {
    net::Form form;
    for (auto& [k, v] : param) form.addField(k, v);
    start(post(url, {{"content-type", kFormType}}, form.encode()), true, true,
          styleA("PostFormFieldsImpl Error:", std::move(succ), std::move(fail)));
}

void MavHttp::GetRequest(const std::string& url, Callback callback) {
    start({"GET", url, {}, {}}, true, false, styleB("_GetRequest Error:", std::move(callback)));
}

void MavHttp::GetRequest(const std::string& baseUrl, const MavStringMap& param, Callback callback) {
    GetRequest(buildQuery(baseUrl, param), std::move(callback));
}

void MavHttp::PostRequest(const std::string& url, const std::string& formText, Callback callback) {
    // The text goes to the transport unparsed; a bad URL fails there.
    start(post(url, {{"content-type", kFormType}}, net::encodeFormComponent(formText)), false, false,
          styleB("_PostRequest1 Error:", std::move(callback)));
}

void MavHttp::PostJsonRequest(const std::string& url, const std::string& json, Callback callback) {
    // The empty label means a transport error is logged without a prefix.
    start(post(url, {{"Content-Type", kJsonType}}, json), true, true, styleB("", std::move(callback)));
}

void MavHttp::PostRequest(const std::string& url, const net::Form& form, Callback callback) {
    start(post(url, {{"content-type", kFormType}}, form.encode()), true, true,
          styleB("_PostRequest2 Error:", std::move(callback)));
}

void MavHttp::PostEncryption(const std::string& url, const std::string& content, Callback callback) {
    // The "isEncrypt" header announces the scrambled body, so the two must change together. The
    // octet type fits because the result is no longer plain text.
    start(post(url, {{"Content-Type", kOctetType}, {"isEncrypt", "1"}}, MavCipher::scrambleBody(content)), true, true,
          styleB("_PostEncryption Error:", std::move(callback)));
}
