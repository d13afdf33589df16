/*
 * Fills the developer panel from stored settings and the city list on each opening, and handles
 * the events the panel reports back. Show() builds one shared panel, gives it its listener and
 * pushes the values in before displaying it; the listener writes changes to storage under the same
 * keys Show() reads. The white-list check is a chain: verifyWhiteUser() collects user ids,
 * checkNextCandidate() sends one request, and onWhiteListReply() confirms or, once the tester
 * presses OK, moves on to the next id. Panel, city lists and the confirmed flag are static state
 * that reset() clears together.
 */
#include "sdk/core/MavGoldFingerManager.h"

#include <any>

#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"
#include "sdk/ads/MavAdvRecord.h"
#include "sdk/core/MavChannelInfo.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavGoldFingerTextWindow.h"
#include "sdk/core/MavHttp.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavOutsideJson.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavSdkManager.h"
#include "sdk/core/MavSettings.h"
#include "sdk/core/MavSimpleDialog.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTez.h"
#include "sdk/core/MavTools.h"
#include "sdk/core/MavUserDevice.h"

// Null until the first Show() and again after reset(), so code outside Show() tests it before use.
std::shared_ptr<MavGoldFingerPanel> MavGoldFingerManager::goldFingerPanel;
// Set by a confirming server reply and kept in memory only; reset() clears it, after which the
// server is asked again.
bool MavGoldFingerManager::isWhiteUser = false;
std::vector<std::string> MavGoldFingerManager::cityIdList;
std::vector<std::string> MavGoldFingerManager::cityIdsFull;
// Maps a short city id to its index in cityIdsFull; the two must be refilled together or the index
// points at the wrong entry.
std::map<std::string, int> MavGoldFingerManager::cityIdsMap;

namespace {
// The initialiser matters, not the value: it registers reset() as this class's entry with
// StaticReset.
const bool kReset = engine::StaticReset::add("MavGoldFingerManager", [] { MavGoldFingerManager::reset(); });

const char* const kHint = "提示";
const char* const kOk = "确定";

// The button handler has to dismiss the dialog itself, which is all it does here.
void closeOnOk(const std::string& title, const std::string& content) {
    MavSimpleDialog::ShowDialog(title, content, std::string(kOk), [](MavSimpleDialog& dialog) { dialog.Dismiss(); });
}

// Show() compares the stored text with exactly "true", so the switches must be written in this
// spelling.
std::string boolText(bool on) { return on ? "true" : "false"; }

// A listed value: objects and arrays as JSON, strings without quotes, booleans as
// True or False, nothing for null.
std::string valueText(const MavJson& value) {
    if (value.is_object() || value.is_array()) return value.dump();
    // Taken raw because dump() would add quotes and escapes.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_null()) return {};
    // Numbers end up here, so 1.5 is listed as 1.5.
    return value.dump();
}

// A text that is not a JSON object opens no window, while an empty object opens one with empty
// text.
void showListing(const std::string& jsonText) {
    if (auto text = MavGoldFingerManager::listJson(jsonText)) MavGoldFingerTextWindow::Show(*text);
}
}  // namespace

void MavGoldFingerManager::reset() {
    goldFingerPanel.reset();
    isWhiteUser = false;
    cityIdList.clear();
    cityIdsFull.clear();
    cityIdsMap.clear();
}

std::string MavGoldFingerManager::cityIdOf(const std::string& cityIdFull) {
    // Without "_" find() returns npos and substr() keeps the whole text. "12_Oslo" gives "12", and
    // "_Oslo" gives an empty id.
    return cityIdFull.substr(0, cityIdFull.find('_'));
}

// Clears the lists before reading, so a missing or malformed file leaves them empty instead of
// keeping the entries of an earlier opening. A null result returns without a log line; any other
// non-array is logged.
void MavGoldFingerManager::loadCityIds() {
    cityIdList.clear();
    cityIdsFull.clear();
    cityIdsMap.clear();
    MavJson entries = MavTools::Readjson(CITY_IDS_FILE_NAME);
    if (entries.is_null()) return;
    if (!entries.is_array()) {
        MavLog::logError(TAG, CITY_IDS_FILE_NAME + " is not a JSON array");
        return;
    }
    for (const auto& entry : entries) {
        if (!entry.is_string()) {
            MavLog::logWarning(TAG, CITY_IDS_FILE_NAME + ": entry skipped, not a text: " + entry.dump());
            continue;
        }
        const std::string& full = entry.get_ref<const std::string&>();
        std::string id = cityIdOf(full);
        // The size before push_back is the index the entry is about to get, so skipped entries
        // leave no gap: for ["1_A", 7, "2_B"] the id "2" maps to 1. emplace() keeps the first
        // entry when an id occurs twice.
        cityIdsMap.emplace(id, static_cast<int>(cityIdsFull.size()));
        cityIdsFull.push_back(full);
        cityIdList.push_back(std::move(id));
    }
}

// Asks for the status through the event bus. Only a bool holding true passes: an empty answer,
// another type or an exception from a handler gives false, and the exception is kept from stopping
// Show().
bool MavGoldFingerManager::contentSecurityCheckPassed() {
    try {
        std::any answer = MavSDKEventDispatcher::getInstance().dispatchWithReturn(SECURITY_CHECK_STATUS_EVENT);
        // The pointer form of any_cast returns null on a type mismatch instead of throwing.
        if (const bool* pass = std::any_cast<bool>(&answer)) return *pass;
    } catch (const std::exception& e) {
        MavLog::logError(TAG, std::string("securityCheckStatus failed: ") + e.what());
    } catch (...) {
        MavLog::logError(TAG, "securityCheckStatus failed");
    }
    return false;
}

// The listener is attached once, when the panel is created; values are read again on each call, so
// a reopened panel shows what storage holds now. loadCityIds() has to run before the stored city
// id is looked up, because the lookup uses cityIdsMap.
void MavGoldFingerManager::Show() {
    if (!goldFingerPanel) {
        goldFingerPanel = std::make_shared<MavGoldFingerPanel>();
        goldFingerPanel->SetGoldFingerPanelListener(std::make_shared<MavGoldFingerPanelListenerImpl>());
    }
    loadCityIds();

    bool tezDebugOpen = MavStorageManager::getStorage("isTezDebugOpen", "false") == "true";
    std::string templateId = MavStorageManager::getStorage("tezDebugTemplateId", "");
    std::string storedCityId = MavStorageManager::getStorage("tezDebugCityId", "0");
    auto found = cityIdsMap.find(storedCityId);
    // An id that is not in the list falls back to index 0, the first entry.
    int showItem = found == cityIdsMap.end() ? 0 : found->second;
    // The empty test protects the fallback index 0, which would be out of range in an empty list.
    std::string shown = cityIdsFull.empty() ? std::string() : cityIdsFull[static_cast<size_t>(showItem)];

    MavGoldFingerPanel& panel = *goldFingerPanel;
    panel.SetCityId("【" + shown + "】");
    panel.SetCityIds(showItem, cityIdsFull);
    panel.SetTemplateId(templateId);
    panel.SetTezDebugOpen(tezDebugOpen);
    panel.SetTestStatisticsStatus(MavStorageManager::getStorage("isTestStatisticsOpen", "false") == "true");
    panel.SetTestUserId(MavStorageManager::getStorage("testUserId", ""));
    panel.SetContentSecurityCheckStatus(contentSecurityCheckPassed());
    panel.Show();
}

void MavGoldFingerManager::AttachFocusedInput(engine::GameObject* input) {
    if (goldFingerPanel) goldFingerPanel->AttachFocusedInput(input);
}

void MavGoldFingerManager::DetachFocusedInput(engine::GameObject* input) {
    if (goldFingerPanel) goldFingerPanel->DetachFocusedInput(input);
}

// ---------------------------------------------------------------- texts

std::optional<std::string> MavGoldFingerManager::listJson(const std::string& jsonText) {
    // Builds the lines in the order the parsed object yields its keys. {"a":1,"b":null} becomes
    // 【a】=【1】 and 【b】=【】 on two lines; an empty object gives an empty text, which callers must
    // tell apart from nullopt.
    MavJson j = MavOutsideJson::read(jsonText, "listing");
    if (!j.is_object()) {
        MavLog::logError(TAG, "not a JSON object: " + engine::cutForLog(jsonText));
        return std::nullopt;
    }
    std::string out;
    for (auto& [key, value] : j.items()) {
        if (!out.empty()) out += "\n";
        out += "【" + key + "】=【" + valueText(value) + "】";
    }
    return out;
}

// Each entry takes a bracketed time line followed by its log text; missing fields are read with
// "0" and an empty text as defaults.
std::string MavGoldFingerManager::communicationLogText() {
    std::string out;
    for (const MavJson& entry : MavSdkManager::Instance().communicationLogList) {
        if (!out.empty()) out += "\n";
        out += "【" + MavTools::getStringValue(entry, "time", "0") + "】\n";
        out += MavTools::getStringValue(entry, "log", "");
    }
    return out;
}

std::string MavGoldFingerManager::advertisementLogText() {
    std::string out;
    // No separator is added, so lines break only where the records themselves contain a break.
    for (const std::string& line : MavAdvRecord::GetAdvRecord()) out += line;
    return out;
}

std::string MavGoldFingerManager::versionText() {
    return "tezVersion:" + MavConfig::getStringValue("s_sdk_tez_version", "") +
           "\nprojectLog:" + MavConfig::getStringValue("prjVersion", "") +
           "\ntargetProjectBranch:" + MavConfig::getStringValue("targetProjectBranch", "") +
           "\ntargetProjectGitAddr:" + MavConfig::getStringValue("targetProjectGitAddr", "");
}

// ---------------------------------------------------------------- white list

void MavGoldFingerManager::sendWhiteUserResult() {
    // Sent to the game both on a fresh confirmation and when the button is pressed again
    // afterwards. A refused id or a failed request sends nothing through here.
    MavJson data = MavJson::object();
    data["code"] = 1;
    data["isWhiteUser"] = true;
    data["msg"] = "当前用户是白名单用户";
    MavSdkManager::SendMsgToGame(WHITE_USER_RESULT_CMD, data, true);
}

// Queues the device uuid first and the channel user id second, leaving out empty ones. Once
// confirmed, no further request is made: the dialog says so and the result is sent to the game
// again.
void MavGoldFingerManager::verifyWhiteUser() {
    auto candidates = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
    std::string uuid = MavUserDevice::uuid();
    if (!uuid.empty()) candidates->emplace_back("sdk", uuid);
    const std::string& channelUserId = MavChannelInfo::channelInfo().channelUserId;
    if (!channelUserId.empty()) candidates->emplace_back("channel", channelUserId);

    if (isWhiteUser) {
        closeOnOk(kHint, "当前用户是白名单用户，若要更新状态请重启后重新请求");
        sendWhiteUserResult();
        return;
    }
    checkNextCandidate(std::move(candidates));
}

// Takes one id off the shared list and asks the server about it. The list is shared by pointer, so
// the reply handler sees exactly the ids still untried.
void MavGoldFingerManager::checkNextCandidate(Candidates candidates) {
    // Reached with an empty list only when verifyWhiteUser() found no id at all, since the reply
    // handler checks for remaining ids before coming back here.
    if (candidates->empty()) {
        closeOnOk(kHint, "没有可用userId");
        return;
    }
    std::string tag = candidates->front().first;
    std::string userId = candidates->front().second;
    // Removed before the request goes out, so a refusal cannot lead to the same id being tried
    // again.
    candidates->erase(candidates->begin());

    MavHttp* http = MavHttp::Inst.get();
    if (!http) {
        closeOnOk(kHint, "无法从服务器获取白名单信息：：MavHttp not initialised");
        return;
    }
    std::string url = MavSettings::host(MavSettings::WHITE_LIST_HOST) + WHITE_LIST_PATH;
    MavStringMap query{{"gameId", MavConfig::getStringValue("s_sdk_tez_game_id", "")},
                       {"userId", userId},
                       {"channelId", MavConfig::getStringValue("s_sdk_tez_channel_id", "")},
                       {"platform", "H5"}};
    // The callbacks carry their own copies of tag and userId and share the list, so they do not
    // depend on this call's locals. A transport error ends the chain: the remaining ids are not
    // tried.
    http->GetString(
        url, query,
        [tag, userId, candidates](const std::string& body) { onWhiteListReply(tag, userId, body, candidates); },
        [](const std::string& error) { closeOnOk(kHint, "无法从服务器获取白名单信息：：" + error); });
}

// Handles one reply in order of trust in its form: refused by the reader, not an object,
// confirmed, then not confirmed. Only the last case can go on to another id; the others end the
// check.
void MavGoldFingerManager::onWhiteListReply(const std::string& tag, const std::string& userId,
                                            const std::string& body, Candidates candidates) {
    MavLog::logInfo(TAG, "data:" + engine::cutForLog(body));
    std::string refused;
    MavJson reply = MavOutsideJson::read(body, "white list reply", &refused);
    if (!refused.empty()) {
        // Beyond the limits of outside text: the check failed, the reply is not looked into.
        MavLog::logError(TAG, "white list check failed, reply refused: " + refused);
        closeOnOk(kHint, "无法从服务器获取白名单信息：：" + refused);
        return;
    }
    if (!reply.is_object()) {
        closeOnOk(kHint, "服务器数据不是json：" + body);
        return;
    }
    // Only the integer 1 confirms; "1" as text or a missing code does not.
    const MavJson* code = MavTools::GetJsonData(reply, "code");
    // The type test comes first, so get() runs only on an integer; 1.0 does not confirm either.
    if (code && code->is_number_integer() && code->get<int64_t>() == 1) {
        closeOnOk(kHint, "用户id：" + userId + "(" + tag + ")是白名单用户，本次运行生效");
        // From here on verifyWhiteUser() answers without asking the server.
        isWhiteUser = true;
        sendWhiteUserResult();
        return;
    }
    // A missing msg becomes null and is shown as nothing; an object or array is shown as JSON.
    std::string msg = valueText(MavTools::GetJsonData(reply, "msg", MavJson()));
    MavSimpleDialog::ShowDialog(kHint, "用户id：" + userId + "(" + tag + ")不是白名单用户,服务器错误信息：" + msg + "。点击确定继续。",
                                std::string(kOk), [candidates](MavSimpleDialog& dialog) {
                                    dialog.Dismiss();
                                    // The next request waits for the tester's OK. With both ids
                                    // queued, refusing the uuid leads to the channel id; refusing
                                    // that one just closes the dialog.
                                    if (!candidates->empty()) checkNextCandidate(candidates);
                                });
}

// ---------------------------------------------------------------- listener

void MavGoldFingerPanelListenerImpl::onClick(int type, const std::string*) {
    // The type numbers arrive as literals from the panel's build(), so the constants and those
    // literals must change together. Other values do nothing.
    if (type == MavGoldFingerManager::CLICK_TYPE_COMMUNICATION_LOG_BUTTON)
        MavGoldFingerTextWindow::Show(MavGoldFingerManager::communicationLogText());
    else if (type == MavGoldFingerManager::CLICK_TYPE_AD_LOG_BUTTON)
        MavGoldFingerTextWindow::Show(MavGoldFingerManager::advertisementLogText());
}

void MavGoldFingerPanelListenerImpl::onClose() { MavLog::logInfo(MavGoldFingerManager::TAG, "关闭了金手指"); }

void MavGoldFingerPanelListenerImpl::onKeyBoardSwitchClick() {
    MavLog::logInfo(MavGoldFingerManager::TAG, "onKeyBoardSwitchClick");
}

void MavGoldFingerPanelListenerImpl::onKeyboardClick(const std::string& value) {
    MavLog::logInfo(MavGoldFingerManager::TAG, "点击了键盘:" + value);
    // Completes the key's round trip: the panel reports the label, and InputValue() decides
    // whether it is text or an editing command.
    if (MavGoldFingerManager::goldFingerPanel) MavGoldFingerManager::goldFingerPanel->InputValue(value);
}

void MavGoldFingerPanelListenerImpl::onGameVersionClick() {
    closeOnOk("游戏版本号", MavGoldFingerManager::versionText());
}

// Picks which configuration text to list: local, from the service, or merged. The numbers match
// the literals used in the panel's build().
void MavGoldFingerPanelListenerImpl::onTezClick(int type) {
    switch (type) {
        case MavGoldFingerManager::TEZ_TYPE_DEFAULT: showListing(MavTez::localJsonString()); break;
        case MavGoldFingerManager::TEZ_TYPE_REMOTE: showListing(MavTez::serviceJsonString()); break;
        case MavGoldFingerManager::TEZ_TYPE_EFFECTIVE: showListing(MavTez::mergeJsonString()); break;
        default: break;
    }
}

void MavGoldFingerPanelListenerImpl::onCConfigClick() { showListing(MavConfig::mergeJsonString()); }

// Shows the whole entry but stores only its id: "12_Oslo" is displayed as 【12_Oslo】 and saved as
// "12", which Show() later turns back into an entry through cityIdsMap.
void MavGoldFingerPanelListenerImpl::onCityIdSelect(const std::string& cityIdFull) {
    if (auto& panel = MavGoldFingerManager::goldFingerPanel) panel->SetCityId("【" + cityIdFull + "】");
    MavStorageManager::setStorage("tezDebugCityId", MavGoldFingerManager::cityIdOf(cityIdFull));
}

void MavGoldFingerPanelListenerImpl::onTemplateIdChanged(const std::string& templateId) {
    MavStorageManager::setStorage("tezDebugTemplateId", templateId);
}

void MavGoldFingerPanelListenerImpl::onTezDebugSwitchClick(bool open) {
    MavStorageManager::setStorage("isTezDebugOpen", boolText(open));
}

void MavGoldFingerPanelListenerImpl::onTestStatisticSwitchClick(bool open) {
    MavStorageManager::setStorage("isTestStatisticsOpen", boolText(open));
}

void MavGoldFingerPanelListenerImpl::onTestUserIdChanged(const std::string& testUserId) {
    MavStorageManager::setStorage("testUserId", testUserId);
}

void MavGoldFingerPanelListenerImpl::onGameGoldFingerVerifyClick() { MavGoldFingerManager::verifyWhiteUser(); }
