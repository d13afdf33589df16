// Items the channel grants: gift codes and the reward of a jump to another game. Every
// line is checked before anything is granted: the item has a row, it is not one of the
// game's internal counters ("510" to "554", "601"), and its count lies in 1..1,000,000.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/SdkStruct.h"
#include "game/channel/mgrSdk.h"
#include "game/state/constants/ITEM_CHANGE_REASON.h"
#include "game/state/mItem.h"
#include "game/state/mgrAlert.h"
#include "game/state/records/ItemInfo.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"

using namespace SdkStruct;

namespace {

constexpr const char* kCdkFailed = "兑换码兑换失败";

// The code with all but its first two characters starred (all of it when it is short).
std::string maskCode(std::string_view code) {
    // Splits the text into UTF-8 characters by their lead byte, so that a character of several
    // bytes is kept or starred as a whole and the log gets no half character.
    std::vector<std::string_view> chars;
    for (size_t i = 0; i < code.size();) {
        size_t len = 1;
        const auto c = static_cast<unsigned char>(code[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        // A sequence cut off at the end of the text claims more bytes than remain; the clamp keeps
        // i from running past the end.
        len = std::min(len, code.size() - i);
        chars.push_back(code.substr(i, len));
        i += len;
    }
    // Five characters or more keep two: "AB12C" becomes "AB***", while "AB12" becomes "****".
    const size_t keep = chars.size() > 4 ? 2 : 0;
    std::string out;
    for (size_t i = 0; i < chars.size(); ++i) out += i < keep ? std::string(chars[i]) : std::string("*");
    return out;
}

// Text with a non-digit is no counter. The limit of nine digits keeps the value within an int, so
// std::stoi cannot throw; leading zeros do not hide a counter, since "0510" reads as 510.
bool isInternalCounter(const std::string& itemId) {
    if (itemId.empty() || itemId.size() > 9) return false;
    for (char c : itemId)
        if (c < '0' || c > '9') return false;
    const int id = std::stoi(itemId);
    return (id >= 510 && id <= 554) || id == 601;
}

// Empty when the line may be granted, otherwise why not.
std::string refuseGrant(const std::string& itemId, int64_t count) {
    if (!db::get_item_db(itemId)) return "no item row for \"" + itemId + "\"";
    if (isInternalCounter(itemId)) return "\"" + itemId + "\" is an internal counter";
    // The upper bound also protects the callers: readCdkLines narrows the count to 32 bits after
    // this check.
    if (count <= 0 || count > mgrSdk::MAX_GRANT_COUNT)
        return "count " + std::to_string(count) + " of \"" + itemId + "\" is out of range";
    return {};
}

// A JSON string's content or an integer's decimal text.
std::optional<std::string> idText(const engine::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    // Floats, booleans and null fall through to nullopt, so 12 and "12" name the same item but
    // 12.0 names none.
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return std::nullopt;
}

// Brings the code to text, so that 1 and "1" are treated alike by onUseCDKResult. A reply that is
// no object, or has no usable code, gives empty text, which matches neither "1" nor "-1" and ends
// as a plain failure.
std::string codeText(const engine::Json& reply) {
    if (!reply.is_object()) return {};
    auto it = reply.find("code");
    if (it == reply.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    if (it->is_number_float()) return SdkStruct::dumpJson(*it);
    return {};
}

// The lines of a successful gift-code reply, or why they cannot all be granted.
bool readCdkLines(const engine::Json& data, std::vector<ItemInfo>& out, std::string& why) {
    if (!data.is_array()) {
        why = "\"data\" is not a list";
        return false;
    }
    // The first bad entry ends the check. Lines already put in out stay there, so the caller may
    // use them only when the answer is true.
    for (const auto& entry : data) {
        // The object and key tests come first because reading a missing key of a const JSON object
        // with [] is undefined. Once goods has a value, entry is known to be an object.
        const auto goods = entry.is_object() && entry.contains("goodsid") ? idText(entry["goodsid"]) : std::nullopt;
        if (!goods) {
            why = "an entry has no \"goodsid\"";
            return false;
        }
        if (!entry.contains("count") || !entry["count"].is_number_integer()) {
            why = "\"" + *goods + "\" has no whole \"count\"";
            return false;
        }
        // An unsigned count above INT64_MAX would change its value in the conversion, 2^64-1
        // turning into -1. Clamped, it stays huge and refuseGrant turns it down as out of range.
        const int64_t count = entry["count"].is_number_unsigned() && entry["count"].get<uint64_t>() > INT64_MAX
                                  ? INT64_MAX
                                  : entry["count"].get<int64_t>();
        why = refuseGrant(*goods, count);
        if (!why.empty()) return false;
        ItemInfo info;
        info.itemId = *goods;
        // Loses nothing, since refuseGrant has just limited the count to 1,000,000.
        info.count = static_cast<int32_t>(count);
        out.push_back(std::move(info));
    }
    // An empty list passes as well: the player is told of success, and the event goes out with no
    // lines.
    return true;
}

}  // namespace

void mgrSdk::sendCDK(const std::optional<std::string>& cdkStr) {
    // Logs the masked form, so that a usable gift code is not left in the log; a missing code is
    // logged as empty text.
    engine::Log::info("请求验证码:" + maskCode(cdkStr.value_or("")));
    if (!cdkStr || cdkStr->empty()) {
        mgrAlert::alertText("请输入兑换码!");
        return;
    }
    C_useCdkey cmd;
    cmd.userId = uuid;
    cmd.cdkStr = *cdkStr;
    cmd.channelId = "0";
    // Raised before the send, so that a reply delivered while sendToSdk still runs is accepted.
    cdkPending_ = true;
    SdkBridge::sendToSdk("/c/useCdkey", cmd);
}

void mgrSdk::onUseCDKResult(const engine::Json& reply) {
    if (!cdkPending_) {
        engine::Log::warning("mgrSdk: gift-code reply without a pending redemption, ignored");
        return;
    }
    // Cleared before the reply is read, so that a repeated reply cannot grant the items twice,
    // whichever way this one ends.
    cdkPending_ = false;

    const std::string code = codeText(reply);
    if (code == "-1") {
        // With "-1", "data" is taken as the message for the player; if it is missing, empty or
        // neither text nor integer, the general failure text is shown.
        auto it = reply.find("data");
        auto text = it != reply.end() ? idText(*it) : std::nullopt;
        mgrAlert::alertText(text && !text->empty() ? *text : kCdkFailed);
        return;
    }
    if (code != "1") {
        mgrAlert::alertText(kCdkFailed);
        return;
    }
    auto it = reply.find("data");
    if (it == reply.end() || it->is_null()) {
        mgrAlert::alertText("兑换码兑换成功！");
        return;
    }
    std::vector<ItemInfo> lines;
    std::string why;
    if (!mItem::Inst) why = "no inventory";
    // Without an inventory the lines are not even read, as the loop below uses mItem::Inst
    // unchecked.
    if (!why.empty() || !readCdkLines(*it, lines, why)) {
        engine::Log::warning("mgrSdk: gift code grants nothing: " + why);
        mgrAlert::alertText(kCdkFailed);
        return;
    }
    // Reached once every line has passed, so a code grants all its items or none. The event
    // follows the additions, so its listeners find the items already added.
    mgrAlert::alertText("兑换码兑换成功！");
    for (const auto& line : lines) mItem::Inst->addItem(line.itemId, line.count, ITEM_CHANGE_REASON::CDKEY, 0, false);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_USE_CDK_SUC, lines);
}

void mgrSdk::onJumpOtherGameRewardResult(const R_jumpOtherGameReward& data) {
    if (data.code != 1) {
        engine::Log::warning("onJumpOtherGameRewardResult no reward:" + engine::cutForLog(data.msg.value_or("")));
        return;
    }
    if (data.rewards && !data.rewards->empty()) {
        // Just the first reward line is granted; further ones are ignored. [3, 20] adds 20 of item
        // "3" if that item has a row.
        const auto& line = data.rewards->front();
        std::string why = line.size() < 2 ? std::string("the first line is not [item id, count]") : std::string();
        std::string itemId;
        if (why.empty()) {
            itemId = std::to_string(line[0]);
            why = refuseGrant(itemId, line[1]);
        }
        if (why.empty() && !mItem::Inst) why = "no inventory";
        if (why.empty())
            mItem::Inst->addItem(itemId, line[1], -1, 0, false);
        else
            engine::Log::warning("onJumpOtherGameRewardResult grants nothing: " + why);
    }
    // Sent for every reply with code 1, also when there was no reward line or it was refused;
    // other codes return above without it.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_JUMP_GAME_REWARD, data.userData);
}
