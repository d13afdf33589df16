#include "devtools/DebugMain.h"

#include <algorithm>
#include <exception>

#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/res/PreloadAllResource.h"
#include "framework/save/FileRecord.h"
#include "framework/view/Director.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mItem.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrDebug.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/ui/dialogs/PanelSetting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"

namespace {

void addCoins(const char* itemId, int64_t count) {
    if (mItem::Inst) mItem::Inst->addItem(itemId, count, -1, 0, false);
}

void deleteSave() {
    mgrAlert::alertDialog(std::string("确定删除存档?"), [] {
        FileRecord::deletAllData(false);
        mgrAlert::alertText("删除成功");
        mgrSdk::setUserCloudStorageData("", "none", true);
    });
}

void cancelGuides() {
    if (const auto* stages = db::get_stage_guide_db_map())
        for (const auto& [key, row] : *stages) mgrGame::markCompletedStageGuideId(Tools::safeParseInt(key, 0));
    if (const auto* guides = db::get_guide_db_map())
        for (const auto& [key, row] : *guides) mgrGuide::markGuideFinished(key);
    mgrGuide::endGuide();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_CANCEL_STAGE_GUIDE);
    mgrAlert::alertText("取消成功");
}

}  // namespace

const engine::FieldList& DebugMain::BuildInfo::fieldList() {
    static const engine::FieldList f{engine::field("buildProjectTime", &BuildInfo::buildProjectTime),
                                     engine::field("buildResTime", &BuildInfo::buildResTime)};
    return f;
}

const std::vector<DebugMain::Entry>& DebugMain::entries() {
    static const std::vector<Entry> e{
        {"音量控制", [] { Director::openPanelWithSingleton<PanelSetting>(); }},
        {"删除存档", deleteSave},
        {"关闭调试界面", [] {}},
        {"下载成功个数",
         [] {
             mgrAlert::alertText("数量=" + std::to_string(PreloadAllResource::downloadedResDict.size()));
             for (int i = 0; i < 3; ++i) Director::openPanelByQuene<PanelSetting>();
         }},
        {"增加搬运上限100",
         [] {
             mgrDebug::appendPlayerCarryCount += 100;
             mgrAlert::alertText("附加上限=" + std::to_string(mgrDebug::appendPlayerCarryCount));
         }},
        {"减少搬运上限到0",
         [] {
             mgrDebug::appendPlayerCarryCount = 0;
             mgrAlert::alertText("附加上限=0");
         }},
        {"主角加速", [] { mgrDebug::bSpeedPlayer = true; }},
        {"清空水晶",
         [] {
             if (!mItem::Inst) return;
             mItem::Inst->setItem("2", 0);
             mItem::Inst->setItem("1", 0);
         }},
        {"加10黄水晶", [] { addCoins("2", 10); }},
        {"加1W黄水晶", [] { addCoins("2", 10000); }},
        {"加1W蓝水晶", [] { addCoins("1", 10000); }},
        {"取消引导", cancelGuides},
        {"随机换皮肤", [] { mgrCherryTree::directOwnDress(engine::Random::range(301, 305), false); }},
        {"隐藏主界面按钮", [] { MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_DEBUG_HIDE_PANELGAME); }},
        {"云存档配置信息",
         [] {
             mgrAlert::alertText(Format::format("isSupport={0}【】b_cu={1}", db::tez_db::isSupportUserCloudStorage,
                                                db::tez_db::b_custom_use_cloud_storage));
         }},
        {"云存档使用信息", [] { mgrAlert::alertText(mgrDebug::cloundInfoStr); }},
        {"云存档统计",
         [] {
             mgrAlert::alertFmtText("s={0}f={1}", mgrDebug::saveCloudStorageSuccessCount,
                                    mgrDebug::saveCloudStorageFaildCount);
         }},
    };
    return e;
}

void DebugMain::onLoaded() {
    if (auto* info = scrollInfo.get()) info->setVisible(db::tez_db::b_click_setting_show_debug != 1);
    if (auto* list = btnList.get()) {
        list->itemRenderer = [](int index, ui::Node* item) {
            const auto& e = entries();
            if (index >= 0 && static_cast<size_t>(index) < e.size()) item->setText(e[static_cast<size_t>(index)].label);
            item->data = index;
        };
        engine::Ref<DebugMain> self(this);
        list->onClickItem([self](ui::EventContext& ctx) {
            auto* const* item = std::any_cast<ui::Node*>(&ctx.data);
            const int* index = item && *item ? std::any_cast<int>(&(*item)->data) : nullptr;
            const auto& e = entries();
            if (!index || *index < 0 || static_cast<size_t>(*index) >= e.size()) return;
            if (DebugMain* me = self.get()) me->close(false);
            e[static_cast<size_t>(*index)].action();
        });
        list->setNumItems(static_cast<int>(entries().size()));
    }
    fillTez();
}

void DebugMain::on_click_btnClose() { close(false); }

DebugMain::BuildInfo DebugMain::readBuildInfo() {
    BuildInfo info;
    auto asset = engine::Resources::loadText(BUILD_INFO);
    if (!asset) {
        engine::Log::warning(std::string("DebugMain: no ") + BUILD_INFO + " among the resources");
        return info;
    }
    auto j = nlohmann::json::parse(asset->text(), nullptr, false);
    if (!j.is_object()) {
        engine::Log::warning(std::string("DebugMain: ") + BUILD_INFO + " is not a JSON object");
        return info;
    }
    engine::fromJson(info, j);
    return info;
}

std::string DebugMain::infoText(const BuildInfo& info, const engine::FieldList& fields) {
    std::string text = "资源编译时间:" + info.buildResTime + "\n";
    text += "工程编译时间:" + info.buildProjectTime + "\n";
    std::vector<const engine::FieldDesc*> sorted;
    for (const auto& f : fields) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
    for (const auto* f : sorted) {
        try {
            engine::Json v = f->get(nullptr, {});
            std::string value;
            if (v.is_null()) value = "";
            else if (v.is_boolean()) value = Format::format("{0}", v.get<bool>());
            else if (v.is_string()) value = v.get<std::string>();
            else if (v.is_number_float()) value = Format::format("{0}", v.get<float>());
            else if (v.is_number_integer()) value = std::to_string(v.get<int64_t>());
            else value = v.dump();
            text += f->name + ":" + value + "\n";
        } catch (const std::exception& e) {
            engine::Log::warning(Format::format("解析{0}出错", f->name));
            engine::Log::warning(e.what());
        }
    }
    return text;
}

void DebugMain::fillTez() {
    std::string text = infoText(readBuildInfo(), db::tez_db::fieldList());
    if (auto* t = textScroll.get()) t->setText(text);
}
