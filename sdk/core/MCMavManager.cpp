/*
 * Collects corner taps into a code and opens a dialog or the developer panel when the code equals
 * a configured one. Init creates the tap watcher and reads the notice text; the watcher then feeds
 * ClickListener, which extends inputCode, compares it and arms a timer to clear it. The code, the
 * timer and the notice are static state, which reset clears.
 */
#include "sdk/core/MCMavManager.h"

#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"
#include "sdk/core/MCMavTapWatcher.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavGoldFingerManager.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSettings.h"
#include "sdk/core/MavSimpleDialog.h"
#include "sdk/core/MavTimer.h"
#include "sdk/core/MavTools.h"

namespace {
const bool kReset = engine::StaticReset::add("MCMavManager", [] { MCMavManager::reset(); });

std::string decode(const std::string& base64) {
    try {
        return MavTools::Base64Decode(base64);
    } catch (const MavFormatError& e) {
        // Malformed Base64 becomes empty text, so the dialog still opens, with that part blank.
        MavLog::logError(MCMavManager::TAG, std::string("Base64 decode failed: ") + engine::cutForLog(e.what()));
        return {};
    }
}
}  // namespace

const std::string& MCMavManager::ENTER_CODE_RIGHT() { return MavTapCodeSettings::current().rightsNotice; }
const std::string& MCMavManager::ENTER_CODE_GOLD_FINGER() { return MavTapCodeSettings::current().goldFinger; }

void MCMavManager::Init() {
    MCMavTapWatcher::Instance();
    copyRightInfo = MavConfig::getStringValue("s_sdk_common_copyright_str", "");
}

void MCMavManager::ClickListener(const std::string& clickPoint) {
    // The old timer goes first, or it could clear the code 2 seconds after an earlier tap, in the
    // middle of an entry.
    if (timer) timer->stop();
    timer.reset();
    if (clickPoint == CLICK_POINT_UNDEFIED) {
        inputCode.clear();
        return;
    }
    inputCode += clickPoint;
    MavLog::logInfo(TAG, "inputCode:" + inputCode);
    // The whole input must match, not just its end: if the code were "1212", the taps 1, 1, 2, 1,
    // 2 would give "11212" and open nothing.
    if (!ENTER_CODE_RIGHT().empty() && inputCode == ENTER_CODE_RIGHT()) {
        ShowCopyRightInfo();
        return;
    }
    if (!ENTER_CODE_GOLD_FINGER().empty() && inputCode == ENTER_CODE_GOLD_FINGER()) {
        ShowGoldFinger();
        return;
    }
    timer = MavTimer::callLater(RESET_SECONDS, [] { inputCode.clear(); });
}

void MCMavManager::ShowCopyRightInfo() {
    MavLog::logInfo(TAG, "ShowCopyRightInfo");
    MavSimpleDialog::ShowDialog(decode(COPY_RIGHT_TITLE_BASE64), decode(copyRightInfo), std::string("确定"),
                                [](MavSimpleDialog& dialog) { dialog.Dismiss(); });
}

void MCMavManager::ShowGoldFinger() {
    MavLog::logInfo(TAG, "ShowGoldFinger");
    if (!MavDeveloperBuild::enabled()) {
        MavLog::logWarning(TAG, "the developer panel is not in this build");
        return;
    }
    MavGoldFingerManager::Show();
}

void MCMavManager::reset() {
    copyRightInfo.clear();
    inputCode.clear();
    timer.reset();
}
