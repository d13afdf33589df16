/*
 * Connects package item URLs with component classes. Static initialisers store a creator under
 * each class name through addClass; registerClass then walks the URL table and hands the matching
 * creators to the toolkit's object factory. The stored creators are wrapped to count what they
 * build, so items the toolkit creates later appear in createdCount.
 */
#include "framework/view/RegisterKez.h"

#include <map>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/ui/Component.h"

namespace {
// Built on first use, because addClass is called from static initialisers in other .cpp files,
// whose order is not fixed.
std::map<std::string, RegisterKez::Creator>& classes() {
    static std::map<std::string, RegisterKez::Creator> c;
    return c;
}
std::map<std::string, int>& created() {
    static std::map<std::string, int> c;
    return c;
}
}  // namespace

// kClassCount must change together with this list. One entry too many does not compile; one too
// few leaves a last row of null pointers, which registerClass would pass on as strings.
const std::array<RegisterKez::Row, RegisterKez::kClassCount>& RegisterKez::rows() {
    static const std::array<Row, kClassCount> r{{
        {"ui://base/CustomDiamondBarMain", "CustomDiamondBarMain"},
        {"ui://base/CustomEnergyBar", "CustomEnergyBar"},
        {"ui://base/CustomGoldBarMain", "CustomGoldBarMain"},
        {"ui://base/CustomTitleBar", "CustomTitleBar"},
        {"ui://channel/CustomInviteRewardItem", "CustomInviteRewardItem"},
        {"ui://channel/CustomTryPlayWechat", "CustomTryPlayWechat"},
        {"ui://debug/CustomEditorCheckBox", "CustomEditorCheckBox"},
        {"ui://debug/CustomEditorColor", "CustomEditorColor"},
        {"ui://debug/CustomEditorInput", "CustomEditorInput"},
        {"ui://debug/CustomEditorOption", "CustomEditorOption"},
        {"ui://debug/CustomEditorSlider", "CustomEditorSlider"},
        {"ui://debug/CustomEditorTextrue", "CustomEditorTextrue"},
        {"ui://main/CustomMaskLoader", "CustomMaskLoader"},
        {"ui://main/CustomAdDriveTipBar", "CustomAdDriveTipBar"},
        {"ui://main/CustomAdGrandfatherTipBar", "CustomAdGrandfatherTipBar"},
        {"ui://main/CustomAdNetOrderInfo", "CustomAdNetOrderInfo"},
        {"ui://main/CustomBuildingDropCountBar", "CustomBuildingDropCountBar"},
        {"ui://main/CustomBuildingTipBar", "CustomBuildingTipBar"},
        {"ui://main/CustomFarmDiamondCollectBar", "CustomFarmDiamondCollectBar"},
        {"ui://main/CustomFarmPoolWaterBar", "CustomFarmPoolWaterBar"},
        {"ui://main/CustomJoyStick", "CustomJoyStick"},
        {"ui://main/CustomMachineBuildingProgress", "CustomMachineBuildingProgress"},
        {"ui://main/CustomManagerEventTipBar", "CustomManagerEventTipBar"},
        {"ui://main/CustomOnceQuest", "CustomOnceQuest"},
        {"ui://main/CustomStrongEnemyTip", "CustomStrongEnemyTip"},
        {"ui://main/CustomTownBuildingProgress", "CustomTownBuildingProgress"},
        {"ui://main/CustomTownLoading", "CustomTownLoading"},
        {"ui://research/CustomResearchNannyProperty", "CustomResearchNannyProperty"},
        {"ui://research/CustomResearchNengLiProperty", "CustomResearchNengLiProperty"},
        {"ui://research/CustomResearchNengLiPropertyItem", "CustomResearchNengLiPropertyItem"},
        {"ui://research/CustomResearchSkinListItem", "CustomResearchSkinListItem"},
        {"ui://research/CustomResearchTabResearchListItem", "CustomResearchTabResearchListItem"},
        {"ui://research/CustomResearchTabResearchListItemInnerItem", "CustomResearchTabResearchListItemInnerItem"},
        {"ui://setting/CustomMusicSlider", "CustomMusicSlider"},
        {"ui://sign/CustomItemSign", "CustomItemSign"},
        {"ui://sign/CustomItemSignLarge", "CustomItemSignLarge"},
        {"ui://main/CustomScoreBar", "CustomScoreBar"},
    }};
    return r;
}

// A second creator under the same name replaces the first. The wrapper copies the name, since it
// outlives the caller's argument, and raises the count before the creator runs.
bool RegisterKez::addClass(const std::string& className, Creator creator) {
    classes()[className] = [className, creator = std::move(creator)] {
        ++created()[className];
        return creator();
    };
    return true;
}

bool RegisterKez::hasClass(const std::string& className) { return classes().count(className) > 0; }

// The names come out in alphabetical order, that of the map, not in the order of registration.
std::vector<std::string> RegisterKez::classNames() {
    std::vector<std::string> out;
    for (const auto& [name, creator] : classes()) out.push_back(name);
    return out;
}

// Gives 0 both for an unknown class and for a registered one that has built nothing, as an entry
// appears only with the first creation; hasClass tells the two apart.
int RegisterKez::createdCount(const std::string& className) {
    auto it = created().find(className);
    return it == created().end() ? 0 : it->second;
}

// Must run after the addClass calls: a class added later reaches the factory only when this runs
// again. A missing class skips just its own row, and the rest are still registered.
void RegisterKez::registerClass() {
    for (const auto& row : rows()) {
        auto it = classes().find(row.className);
        if (it == classes().end()) {
            // The "debug" items belong to the developer tools, which a build may leave out.
            std::string line = std::string("RegisterKez: no class ") + row.className + " for " + row.url;
            if (std::string_view(row.url).rfind("ui://debug/", 0) == 0)
                engine::Log::info(line);
            else
                engine::Log::warning(line);
            continue;
        }
        // Passes the counting wrapper stored by addClass, not the bare creator, which is what
        // keeps createdCount right for items built by the toolkit.
        ui::ObjectFactory::setPackageItemExtension(row.url, it->second);
    }
}
