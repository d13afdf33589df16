// Purchases: the waiting overlay is held from "/c/openPay" until "/c/payResult" arrives
// or, without a reply, until the purchase time-out, which counts it as failed. A reply is
// taken for the open purchase whatever payId it carries; a late success is still
// announced, since the player has paid.
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/view/Director.h"
#include "game/channel/AdvPlaySettings.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/SdkStruct.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mgrAlert.h"
#include "platform/engine/Log.h"

using namespace SdkStruct;

namespace {
constexpr const char* kPayFailed = "购买失败！！";
}

void mgrSdk::openPay(const std::string& payId, const std::string& userData) {
    Director::showWait(WAIT_PAY_GOODS_RESULT);
    pendingPayId_ = payId;
    const uint64_t pay = ++payGeneration_;
    const uint64_t gen = generation_;
    C_openPay cmd;
    cmd.payId = payId;
    cmd.userData = userData;
    SdkBridge::sendToSdk("/c/openPay", cmd);
    Timer::callLater(AdvPlaySettings::payTimeoutSeconds, [pay, gen] {
        if (gen != generation_ || pay != payGeneration_ || !pendingPayId_) return;
        engine::Log::warning("mgrSdk: no reply to the purchase \"" + *pendingPayId_ + "\" within the time-out");
        pendingPayId_.reset();
        ++payGeneration_;
        engine::Log::info(kPayFailed);
        mgrAlert::alertText(kPayFailed);
        Director::hideWait(WAIT_PAY_GOODS_RESULT);
    });
}

void mgrSdk::onPayGoodsResult(const R_openPay& data) {
    if (!pendingPayId_) engine::Log::info("mgrSdk: purchase reply with no purchase waiting (late or unasked)");
    pendingPayId_.reset();
    ++payGeneration_;
    if (data.code == 1) {
        MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_PAY_GOODS_SUC, data.userData.value_or(""));
    } else {
        if (data.msg && !data.msg->empty()) mgrAlert::alertText(*data.msg);
        engine::Log::info(kPayFailed);
    }
    Director::hideWait(WAIT_PAY_GOODS_RESULT);
}
