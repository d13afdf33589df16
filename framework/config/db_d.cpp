// Field lists of the configuration rows: every column by its file name.
#include "framework/config/db_d.h"

namespace db_d {

#define COL(col) engine::field(#col, &Row::col)

const engine::FieldList& adv_banner_int_db::fieldList() {
    using Row = adv_banner_int_db;
    static const engine::FieldList f{
        COL(advName),
        COL(rewardItemId),
        COL(rewardAmount),
        COL(advId),
        COL(advType),
        COL(defaultRate),
        COL(tezKey),
        COL(tezIndex),
        COL(tezCdKey),
        COL(tezCdIndex),
        COL(tezCountKey),
        COL(tezCountIndex),
        COL(pauseSound),
        COL(tag),
        COL(desc)
    };
    return f;
}

const engine::FieldList& adv_db::fieldList() {
    using Row = adv_db;
    static const engine::FieldList f{
        COL(advName),
        COL(rewardItemId),
        COL(rewardAmount),
        COL(advId),
        COL(advType),
        COL(bGridAd),
        COL(defaultRate),
        COL(tezKey),
        COL(tezIndex),
        COL(tezCdKey),
        COL(tezCdIndex),
        COL(tezCountKey),
        COL(tezCountIndex),
        COL(pauseSound),
        COL(tag),
        COL(desc)
    };
    return f;
}

const engine::FieldList& ad_banner_int_ui_db::fieldList() {
    using Row = ad_banner_int_ui_db;
    static const engine::FieldList f{
        COL(viewName),
        COL(index),
        COL(desc),
        COL(bannerEventId),
        COL(bBannerOpened),
        COL(intEventId),
        COL(bInterOpened),
        COL(customEventId),
        COL(customAdMode)
    };
    return f;
}

const engine::FieldList& auto_increase_db::fieldList() {
    using Row = auto_increase_db;
    static const engine::FieldList f{
        COL(itemId),
        COL(maxCheckItemId),
        COL(maxAmount),
        COL(increaseCount),
        COL(increaseDelta),
        COL(dayUpdate),
        COL(bDisableGreaterThenMax),
        COL(bAdPause)
    };
    return f;
}

const engine::FieldList& building_db::fieldList() {
    using Row = building_db;
    static const engine::FieldList f{
        COL(id),
        COL(prefab),
        COL(buildingType),
        COL(mapNo),
        COL(preUnlockBuildingIdArr),
        COL(preUnlockStageGuideId),
        COL(levelUpPreUnlockBuildingId),
        COL(incubateAntId),
        COL(incubateSuperAntId),
        COL(incubateSuperAntIndex),
        COL(incubateAntTimeArr),
        COL(goldOutputItemArr),
        COL(goldGuardId),
        COL(costMoney),
        COL(nameIcon),
        COL(iconLvup),
        COL(downloadPriority),
        COL(unlockGuideTip),
        COL(bArrowGuide),
        COL(buildCostTime),
        COL(adDecreaseTime)
    };
    return f;
}

const engine::FieldList& building_level_db::fieldList() {
    using Row = building_level_db;
    static const engine::FieldList f{
        COL(id),
        COL(buildingId),
        COL(level),
        COL(pointId),
        COL(upgradeCost)
    };
    return f;
}

const engine::FieldList& catch_doll_db::fieldList() {
    using Row = catch_doll_db;
    static const engine::FieldList f{
        COL(id),
        COL(name),
        COL(desc),
        COL(icon),
        COL(score),
        COL(type)
    };
    return f;
}

const engine::FieldList& cherry_dress_shape_db::fieldList() {
    using Row = cherry_dress_shape_db;
    static const engine::FieldList f{
        COL(id),
        COL(type),
        COL(name),
        COL(bDefaultOwn),
        COL(getRoute),
        COL(adCount),
        COL(offsetBiggerCarryY),
        COL(quality),
        COL(carryCountAdd),
        COL(speedRatioAdd),
        COL(prefab),
        COL(prefabUI),
        COL(adPrefab),
        COL(icon),
        COL(titleIcon),
        COL(bChangeGuandianParent),
        COL(bDisablePlayerParticle),
        COL(playerOffsetY),
        COL(driveIdleName),
        COL(driveRunName),
        COL(playerIdleName),
        COL(playerRunName),
        COL(playerCarryIdleName),
        COL(playerCarryRunName)
    };
    return f;
}

const engine::FieldList& diamond_tree_db::fieldList() {
    using Row = diamond_tree_db;
    static const engine::FieldList f{
        COL(id),
        COL(level),
        COL(pointId),
        COL(maxCount),
        COL(fullGapTime)
    };
    return f;
}

const engine::FieldList& exchange_manager_shop_db::fieldList() {
    using Row = exchange_manager_shop_db;
    static const engine::FieldList f{
        COL(id),
        COL(pointId),
        COL(name),
        COL(order),
        COL(type),
        COL(icon),
        COL(bGuidingNoAd),
        COL(bAdGet),
        COL(bStoreAdGet),
        COL(dailyLimitCount),
        COL(loopGetGap),
        COL(realFreeGetGap),
        COL(costCount),
        COL(rewardDesc),
        COL(rewardBoxId)
    };
    return f;
}

const engine::FieldList& food_db::fieldList() {
    using Row = food_db;
    static const engine::FieldList f{
        COL(id),
        COL(name),
        COL(prefab),
        COL(icon),
        COL(price),
        COL(carryHeight),
        COL(mapNo),
        COL(lineNo),
        COL(stepNo)
    };
    return f;
}

const engine::FieldList& grandfather_guide_talk_db::fieldList() {
    using Row = grandfather_guide_talk_db;
    static const engine::FieldList f{
        COL(id),
        COL(index),
        COL(word)
    };
    return f;
}

const engine::FieldList& guide_db::fieldList() {
    using Row = guide_db;
    static const engine::FieldList f{
        COL(id),
        COL(nextId),
        COL(groupId),
        COL(bLastGuide),
        COL(pointId),
        COL(bSave),
        COL(bindNodeName),
        COL(dragNodeName),
        COL(preEventId),
        COL(preGuideId),
        COL(preCompletedStageGuideId),
        COL(finishEventId),
        COL(nodeExtArena),
        COL(tipContent),
        COL(tipStyle),
        COL(tipDelayTime),
        COL(tipWidgetX),
        COL(tipWidgetY),
        COL(maskType),
        COL(soundId),
        COL(startGuideEvent),
        COL(completeGuideEvent),
        COL(maskSoundId),
        COL(bScene)
    };
    return f;
}

const engine::FieldList& hub_func_open_db::fieldList() {
    using Row = hub_func_open_db;
    static const engine::FieldList f{
        COL(id),
        COL(bStageGuideCompleted),
        COL(cameraGuideCarryBuildingId),
        COL(preCompleteStageGuideId),
        COL(preCompleteUIGuideId),
        COL(ownItemIdInfo),
        COL(unlockedBuildingId),
        COL(muteOwnSkinId)
    };
    return f;
}

const engine::FieldList& invite_reward_db::fieldList() {
    using Row = invite_reward_db;
    static const engine::FieldList f{
        COL(id),
        COL(name),
        COL(inviteCount),
        COL(rewardItemId),
        COL(rewardCount)
    };
    return f;
}

const engine::FieldList& item_add_sub_statis_db::fieldList() {
    using Row = item_add_sub_statis_db;
    static const engine::FieldList f{
        COL(index),
        COL(desc),
        COL(bAddItem)
    };
    return f;
}

const engine::FieldList& item_box_db::fieldList() {
    using Row = item_box_db;
    static const engine::FieldList f{
        COL(id),
        COL(name),
        COL(icon),
        COL(desc),
        COL(boxType),
        COL(managerCountArr),
        COL(managerItemCount),
        COL(coinCountRatio),
        COL(itemId1),
        COL(itemCountMin1),
        COL(itemCountMax1),
        COL(itemId2),
        COL(itemCountMin2),
        COL(itemCountMax2)
    };
    return f;
}

const engine::FieldList& item_db::fieldList() {
    using Row = item_db;
    static const engine::FieldList f{
        COL(id),
        COL(initCount),
        COL(name),
        COL(desc),
        COL(icon),
        COL(iconHd),
        COL(type),
        COL(quality),
        COL(shopGid),
        COL(switchId),
        COL(autoSell),
        COL(sellItemId),
        COL(sellPrice),
        COL(bDisableThreeAdReward)
    };
    return f;
}

const engine::FieldList& jump_point_event_db::fieldList() {
    using Row = jump_point_event_db;
    static const engine::FieldList f{
        COL(viewName),
        COL(index),
        COL(desc),
        COL(bJumpSingle),
        COL(bJumpBanner),
        COL(bJumpBannerOffsetY),
        COL(bJumpLeft),
        COL(bJumpLeftOffsetY)
    };
    return f;
}

const engine::FieldList& line_car_carry_db::fieldList() {
    using Row = line_car_carry_db;
    static const engine::FieldList f{
        COL(id),
        COL(carryCount)
    };
    return f;
}

const engine::FieldList& lottery_db::fieldList() {
    using Row = lottery_db;
    static const engine::FieldList f{
        COL(id),
        COL(name),
        COL(rewardItemId),
        COL(count)
    };
    return f;
}

const engine::FieldList& main_role_property_level_db::fieldList() {
    using Row = main_role_property_level_db;
    static const engine::FieldList f{
        COL(id),
        COL(propertyType),
        COL(level),
        COL(pointId),
        COL(targetValue),
        COL(upgradeCost)
    };
    return f;
}

const engine::FieldList& pay_db::fieldList() {
    using Row = pay_db;
    static const engine::FieldList f{
        COL(id),
        COL(icon),
        COL(view),
        COL(prefab),
        COL(name),
        COL(title),
        COL(payCode),
        COL(order),
        COL(gid),
        COL(dialogStyle),
        COL(desc1),
        COL(desc2),
        COL(firstCostItemId),
        COL(firstCostCount),
        COL(costItemId),
        COL(costCount),
        COL(switchId),
        COL(getItemId),
        COL(getCount),
        COL(dropId),
        COL(statistics)
    };
    return f;
}

const engine::FieldList& quest_template_db::fieldList() {
    using Row = quest_template_db;
    static const engine::FieldList f{
        COL(id),
        COL(pointId),
        COL(type),
        COL(showName),
        COL(typeValue),
        COL(rewardItemId),
        COL(rewardItemCount)
    };
    return f;
}

const engine::FieldList& quest_type_db::fieldList() {
    using Row = quest_type_db;
    static const engine::FieldList f{
        COL(id),
        COL(icon),
        COL(desc)
    };
    return f;
}

const engine::FieldList& research_template_db::fieldList() {
    using Row = research_template_db;
    static const engine::FieldList f{
        COL(id),
        COL(layerIndex),
        COL(type),
        COL(typeOrder),
        COL(typeResearchLevel),
        COL(levelCount),
        COL(showDesc),
        COL(showName),
        COL(typeValue),
        COL(cost),
        COL(costTime),
        COL(speedTime)
    };
    return f;
}

const engine::FieldList& research_type_db::fieldList() {
    using Row = research_type_db;
    static const engine::FieldList f{
        COL(id),
        COL(icon),
        COL(desc)
    };
    return f;
}

const engine::FieldList& role_db::fieldList() {
    using Row = role_db;
    static const engine::FieldList f{
        COL(id),
        COL(sortId),
        COL(roleType),
        COL(name),
        COL(propertyRatio),
        COL(deadFoodCount),
        COL(dissectionPercent),
        COL(prefab),
        COL(headIcon)
    };
    return f;
}

const engine::FieldList& role_talk_db::fieldList() {
    using Row = role_talk_db;
    static const engine::FieldList f{
        COL(id),
        COL(roleType),
        COL(status),
        COL(index),
        COL(word),
        COL(ratio),
        COL(emoType),
        COL(bLoadingCanShow)
    };
    return f;
}

const engine::FieldList& role_type_level_db::fieldList() {
    using Row = role_type_level_db;
    static const engine::FieldList f{
        COL(id),
        COL(roleType),
        COL(level),
        COL(roleId),
        COL(pointId),
        COL(propertyHp),
        COL(propertyEnery),
        COL(propertyCarryCount),
        COL(propertyDigAttack),
        COL(propertyMoveSpeed),
        COL(propertyFightAttack),
        COL(propertyFightSpeed),
        COL(upgradeCost)
    };
    return f;
}

const engine::FieldList& scene_rep_unlock_map_db::fieldList() {
    using Row = scene_rep_unlock_map_db;
    static const engine::FieldList f{
        COL(id),
        COL(name),
        COL(desc),
        COL(prefab),
        COL(icon),
        COL(bUnOpen),
        COL(unlockCost),
        COL(currencyItemId),
        COL(exchangeToShellCoinRatio),
        COL(maxDailyExchangeToShellCoinCount)
    };
    return f;
}

const engine::FieldList& shop_db::fieldList() {
    using Row = shop_db;
    static const engine::FieldList f{
        COL(id),
        COL(name),
        COL(order),
        COL(type),
        COL(typeRelateId),
        COL(icon),
        COL(bAdGet),
        COL(needCount)
    };
    return f;
}

const engine::FieldList& sign_db::fieldList() {
    using Row = sign_db;
    static const engine::FieldList f{
        COL(id),
        COL(pointId),
        COL(pointIdAd),
        COL(name),
        COL(rewardItemIcon),
        COL(rewardItemName),
        COL(rewardItemId),
        COL(rewardCount),
        COL(bOnlyAdReward)
    };
    return f;
}

const engine::FieldList& sound_db::fieldList() {
    using Row = sound_db;
    static const engine::FieldList f{
        COL(id),
        COL(name),
        COL(type),
        COL(fileName),
        COL(bStopAllEffect),
        COL(length),
        COL(areaType)
    };
    return f;
}

const engine::FieldList& stage_db::fieldList() {
    using Row = stage_db;
    static const engine::FieldList f{
        COL(id),
        COL(pointId),
        COL(showStageId),
        COL(prefab),
        COL(variantsPath)
    };
    return f;
}

const engine::FieldList& stage_guide_db::fieldList() {
    using Row = stage_guide_db;
    static const engine::FieldList f{
        COL(id),
        COL(nextId),
        COL(groupStartId),
        COL(groupCompleteId),
        COL(bMainGuide),
        COL(autoStartUiGuideIdOnLoad),
        COL(pointId),
        COL(bDisableShopWordTip),
        COL(bDisableShowArrow),
        COL(guideTargetArrowRotX),
        COL(bDisableCarryHideArrow),
        COL(completeUnlockBuildingIdArr),
        COL(completeCarryingFoodIdCount),
        COL(completeDropedFoodIdCount),
        COL(completeUIGuideId),
        COL(killEnemyCount),
        COL(storeFoodCount),
        COL(queneNeedArrivedLevel),
        COL(historyCompleteDropedFoodIdCount),
        COL(enoughCoinForUnlockBuildingId),
        COL(fellStandBambooCount),
        COL(ownAssistantCount),
        COL(ownItemCount),
        COL(guideUILastTime),
        COL(wordTipStr),
        COL(arrowOffsetY),
        COL(wordTipOffsetY),
        COL(startGuideMsg),
        COL(completedGuideMsg)
    };
    return f;
}

const engine::FieldList& stage_level_db::fieldList() {
    using Row = stage_level_db;
    static const engine::FieldList f{
        COL(id),
        COL(stageId),
        COL(pointId),
        COL(enemyInfos),
        COL(toNextLevelTime),
        COL(bossHitPerRewardCount)
    };
    return f;
}

const engine::FieldList& sub_tez::fieldList() {
    using Row = sub_tez;
    static const engine::FieldList f{
        COL(subTezKey),
        COL(tezKey),
        COL(idx)
    };
    return f;
}

const engine::FieldList& switch_db::fieldList() {
    using Row = switch_db;
    static const engine::FieldList f{
        COL(id),
        COL(type),
        COL(configs),
        COL(delta),
        COL(duration),
        COL(count)
    };
    return f;
}

const engine::FieldList& timber_score_exchange_db::fieldList() {
    using Row = timber_score_exchange_db;
    static const engine::FieldList f{
        COL(id),
        COL(itemId),
        COL(order),
        COL(name),
        COL(desc),
        COL(icon),
        COL(exchangeCostScore),
        COL(exchangeCount),
        COL(bAd),
        COL(bSkin),
        COL(bDrive),
        COL(minMaxScore)
    };
    return f;
}

const engine::FieldList& town_building_db::fieldList() {
    using Row = town_building_db;
    static const engine::FieldList f{
        COL(id),
        COL(pointId),
        COL(preUnlockTownId),
        COL(prefab),
        COL(name),
        COL(desc),
        COL(nameIcon),
        COL(icon),
        COL(costStepNo1),
        COL(costStepCount1),
        COL(costStepNo2),
        COL(costStepCount2),
        COL(costStepNo3),
        COL(costStepCount3),
        COL(downloadPriority),
        COL(perOutputTimeGap),
        COL(perOutputCount),
        COL(maxOutputCount),
        COL(buildCostTime),
        COL(adDecreaseTime)
    };
    return f;
}

const engine::FieldList& ui_statis_button_db::fieldList() {
    using Row = ui_statis_button_db;
    static const engine::FieldList f{
        COL(viewName),
        COL(index),
        COL(desc)
    };
    return f;
}

const engine::FieldList& ui_statis_duration_db::fieldList() {
    using Row = ui_statis_duration_db;
    static const engine::FieldList f{
        COL(viewName),
        COL(index),
        COL(desc)
    };
    return f;
}

const engine::FieldList& view_method_call_point_event_db::fieldList() {
    using Row = view_method_call_point_event_db;
    static const engine::FieldList f{
        COL(panelName),
        COL(index),
        COL(methodName),
        COL(pointEventId),
        COL(desc)
    };
    return f;
}

#undef COL

}  // namespace db_d
