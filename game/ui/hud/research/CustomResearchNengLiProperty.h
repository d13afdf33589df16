#pragma once
// The research dialog's ability cards: one ant role type with its name, level, one row
// per shown property (value and the next level's gain) and one upgrade button whose page
// (root controller "c1") follows the coins and the two video offers: 0 none (top level),
// 1 coins, 2 one-level video, 3 three-level video. The three-level video is offered only
// right after a one-level video upgrade of the same role type while the remote switch
// b_open_three_ratio_reward is 1; moving the card to another role type closes it.
// CustomResearchNannyProperty is the nanny tab's twin (role type 6, no role picture).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/config/db_d.h"
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/ui/Group.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"

class CustomResearchNengLiPropertyItem : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://research/CustomResearchNengLiPropertyItem"; }

    // One row: controller "c1" = propertyType - 1, the current value and the next gain.
    void setProperty(int32_t roleType, int32_t propertyType);
    // {value of cur, next - cur} of a property type (1 carry count, 2 move speed, 3 hit
    // points, 4 dig attack, 5 fight attack, 6 fight speed); gain 0 without a next row,
    // {0, 0} for another type or without a current row.
    static std::pair<double, double> valueAndGain(const db_d::role_type_level_db* cur,
                                                  const db_d::role_type_level_db* next, int32_t propertyType);

    engine::Ref<ui::TextField> labelCurrValue;
    engine::Ref<ui::TextField> labelNextValue;
    engine::Ref<ui::TextField> labelAppendValue;
    engine::Ref<ui::Group> groupAppend;

    EXPORT_NODES(CustomResearchNengLiPropertyItem, EXPORT_NODE(cc, labelCurrValue), EXPORT_NODE(cc, labelNextValue),
                 EXPORT_NODE(cc, labelAppendValue), EXPORT_NODE(cc, groupAppend))
};

class CustomResearchNengLiProperty : public CustomComponent {
public:
    using LvupFunc = std::function<void(int32_t roleType, bool bAd, bool bThree)>;
    static constexpr const char* AD_LVUP = "ad_research_nengli_lvup";
    static constexpr const char* AD_LVUP_THREE = "ad_research_nengli_lvup_three";

    CustomResearchNengLiProperty();
    std::string getSourceName() override { return "ui://research/CustomResearchNengLiProperty"; }
    void onCreate() override;

    // Shows a role type with its property types (closing the three-level offer when the
    // role type changes).
    void setItemInfo(int32_t roleType, std::vector<int32_t> properties);
    // Chooses the button page; the offer statistic of a video page unless bIgnoreStaticsAd.
    void refreshBtn(bool bIgnoreStaticsAd);
    // After a video upgrade of roleType: a three-level one closes the three-level offer, a
    // one-level one opens it while the remote switch is 1. Ignored for another role type.
    void markAdedLvupOnce(int32_t roleType, bool bThree);
    void setLvupFunc(LvupFunc func) { lvupFunc = std::move(func); }

    void on_click_buttonLvUp();
    void on_click_buttonAd();
    void on_click_buttonLvupAdThree();

    LvupFunc lvupFunc;
    bool bCanThreeAdLvup = false;
    bool bLvupAdAction = false;
    bool bLvupThreeAdAction = false;
    std::map<std::string, std::string> roleTypeNameDict;
    int32_t currRoleType = 0;
    std::vector<int32_t> propertyList;
    engine::Ref<ui::TextField> labelName;
    engine::Ref<ui::TextField> labelLv;
    engine::Ref<ui::List> listProperty;
    engine::Ref<ui::Button> buttonLvUp;
    engine::Ref<ui::Button> buttonAd;
    engine::Ref<ui::Button> buttonLvupAdThree;

    EXPORT_NODES(CustomResearchNengLiProperty, EXPORT_NODE(cc, labelName), EXPORT_NODE(cc, labelLv),
                 EXPORT_NODE(cc, listProperty), EXPORT_CLICK(cc, buttonLvUp), EXPORT_CLICK(cc, buttonAd),
                 EXPORT_CLICK(cc, buttonLvupAdThree))

protected:
    // The card sets controller "c2" (the role type's picture); the nanny card has none.
    virtual bool showsRolePicture() const { return true; }
    void fill(int32_t roleType, bool bIgnoreStaticsAd);
    void setPage(int32_t page);
};

class CustomResearchNannyProperty : public CustomResearchNengLiProperty {
public:
    CustomResearchNannyProperty();
    std::string getSourceName() override { return "ui://research/CustomResearchNannyProperty"; }

protected:
    bool showsRolePicture() const override { return false; }
};
