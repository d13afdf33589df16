#include "game/channel/MavWebRequest.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/net/Http.h"
#include "platform/net/Url.h"

namespace {
const bool kReset = engine::StaticReset::add("MavWebRequest", [] { MavWebRequest::reset(); });
}

void MavWebRequest::Init() {
    (void)kReset;
    if (Inst) {
        engine::Log::info("MavWebRequest 已初始化");
        return;
    }
    engine::GameObject* go = engine::GameObject::find("Main");
    if (!go) {
        go = engine::GameObject::create("Main");
        go->setPersistent(true);
        engine::Log::info("MavWebRequest 创建Main");
    }
    go->addComponent<MavWebRequest>();
}

void MavWebRequest::awake() {
    Inst = this;
    gameObject()->setPersistent(true);
    engine::Log::info("MavWebRequest 初始化完成");
}

void MavWebRequest::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void MavWebRequest::GetRequest(const std::string& url, TextCallback callback) {
    if (!net::Url::parse(url)) return;
    net::Request req;
    req.url = url;
    net::Http::send(std::move(req), [callback = std::move(callback)](const net::Response& r) {
        if (r.ok()) {
            if (callback) callback(true, r.body);
            return;
        }
        engine::Log::error("_GetRequest Error:" + r.error);
        if (callback) callback(false, r.error);
    });
}
