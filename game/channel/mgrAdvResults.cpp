// Declared ahead: playing an ad point, its results, and the per-panel and native
// advertisements. The checks, the play command and the result handling come later; until
// then a play is recorded and each reply is logged.
#include "game/channel/mgrAdv.h"
#include "platform/engine/Log.h"

bool mgrAdv::dispatchAdv(const std::string& advName, const std::string& param, bool ignoreCheck, bool showLoading,
                         const std::string& multitonRewardMsg) {
    (void)multitonRewardMsg;
    if (advName.empty()) return false;
    dispatched.push_back({advName, param, ignoreCheck, showLoading});
    return true;
}

void mgrAdv::onAdvShowResult_V6(const SdkStruct::R_openAdvResult& data) {
    engine::Log::info("mgrAdv:onAdvShowResult_V6 code:" + std::to_string(data.code));
}

void mgrAdv::openNativeAdvResult(const SdkStruct::R_openNativeAdvResult& data) {
    engine::Log::info("mgrAdv:openNativeAdvResult code:" + std::to_string(data.code));
}

void mgrAdv::clickNativeAdvResult_V6(const SdkStruct::R_clickNativeAdvResult&) {
    engine::Log::info("这个消息好像没有作用");
}

void mgrAdv::clickAdvResult_V6(const SdkStruct::R_clickAdvResult& data) {
    engine::Log::info("mgrAdv:clickAdvResult code:" + std::to_string(data.code));
}

void mgrAdv::onMsgViewManagerViewOpen(const std::any&) {}

void mgrAdv::onMsgViewManagerViewClose(const std::any&) {}
