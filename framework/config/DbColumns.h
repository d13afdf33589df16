/*
 * Expands a caller's macro once per column of a configuration row class, so that one list drives
 * all the code made from it. The names are also the keys looked up in each row's JSON object, and
 * their order is the order in which the direct readRow sets columns and logs values that do not
 * fit. That reader marks the columns it has seen in a 64-bit mask, so a list must stay below 64
 * names. DB_D_ROW_CLASSES repeats the row names for code needed per class, so a new class goes in
 * both places.
 */
#pragma once
// The columns of every configuration row class, in the order of its field list:
// DB_D_COLUMNS_<row>(X) gives X(column) for each. The field lists (db_d.cpp) and the
// direct reader (DbDirectRead.cpp) are both made from these lists.

#define DB_D_COLUMNS_adv_banner_int_db(X) X(advName) X(rewardItemId) X(rewardAmount) X(advId) X(advType) \
    X(defaultRate) X(tezKey) X(tezIndex) X(tezCdKey) X(tezCdIndex) X(tezCountKey) X(tezCountIndex) \
    X(pauseSound) X(tag) X(desc)
// Matches adv_banner_int_db except for bGridAd at position 5, which moves defaultRate from 5 to 6.
// When a row leaves bGridAd out, the guess after advType is 5, the name there differs, and
// ColumnLookup finds defaultRate at 6 through its hash table; the next guess is then 7 and fits
// again.
#define DB_D_COLUMNS_adv_db(X) X(advName) X(rewardItemId) X(rewardAmount) X(advId) X(advType) X(bGridAd) \
    X(defaultRate) X(tezKey) X(tezIndex) X(tezCdKey) X(tezCdIndex) X(tezCountKey) X(tezCountIndex) \
    X(pauseSound) X(tag) X(desc)
#define DB_D_COLUMNS_ad_banner_int_ui_db(X) X(viewName) X(index) X(desc) X(bannerEventId) X(bBannerOpened) \
    X(intEventId) X(bInterOpened) X(customEventId) X(customAdMode)
#define DB_D_COLUMNS_auto_increase_db(X) X(itemId) X(maxCheckItemId) X(maxAmount) X(increaseCount) \
    X(increaseDelta) X(dayUpdate) X(bDisableGreaterThenMax) X(bAdPause)
#define DB_D_COLUMNS_building_db(X) X(id) X(prefab) X(buildingType) X(mapNo) X(preUnlockBuildingIdArr) \
    X(preUnlockStageGuideId) X(levelUpPreUnlockBuildingId) X(incubateAntId) X(incubateSuperAntId) \
    X(incubateSuperAntIndex) X(incubateAntTimeArr) X(goldOutputItemArr) X(goldGuardId) X(costMoney) \
    X(nameIcon) X(iconLvup) X(downloadPriority) X(unlockGuideTip) X(bArrowGuide) X(buildCostTime) \
    X(adDecreaseTime)
// The id column is read like the others. readMap files the row under its key in the table's JSON
// object and does not compare that key with id.
#define DB_D_COLUMNS_building_level_db(X) X(id) X(buildingId) X(level) X(pointId) X(upgradeCost)
#define DB_D_COLUMNS_catch_doll_db(X) X(id) X(name) X(desc) X(icon) X(score) X(type)
#define DB_D_COLUMNS_cherry_dress_shape_db(X) X(id) X(type) X(name) X(bDefaultOwn) X(getRoute) X(adCount) \
    X(offsetBiggerCarryY) X(quality) X(carryCountAdd) X(speedRatioAdd) X(prefab) X(prefabUI) X(adPrefab) \
    X(icon) X(titleIcon) X(bChangeGuandianParent) X(bDisablePlayerParticle) X(playerOffsetY) \
    X(driveIdleName) X(driveRunName) X(playerIdleName) X(playerRunName) X(playerCarryIdleName) \
    X(playerCarryRunName)
#define DB_D_COLUMNS_diamond_tree_db(X) X(id) X(level) X(pointId) X(maxCount) X(fullGapTime)
#define DB_D_COLUMNS_exchange_manager_shop_db(X) X(id) X(pointId) X(name) X(order) X(type) X(icon) \
    X(bGuidingNoAd) X(bAdGet) X(bStoreAdGet) X(dailyLimitCount) X(loopGetGap) X(realFreeGetGap) X(costCount) \
    X(rewardDesc) X(rewardBoxId)
// The list gives no kinds, yet they decide which values fit: an Int column takes 3.0 as 3 but
// refuses 3.5. A refused value is logged and leaves the column as it was, while the row is still
// kept.
#define DB_D_COLUMNS_food_db(X) X(id) X(name) X(prefab) X(icon) X(price) X(carryHeight) X(mapNo) X(lineNo) \
    X(stepNo)
// These rows sit two levels deep, under a talk and then a line key, so readTalks logs a row as
// talk/line, for example 3/0. A key repeated on either level makes parseDirect give the file back.
#define DB_D_COLUMNS_grandfather_guide_talk_db(X) X(id) X(index) X(word)
#define DB_D_COLUMNS_guide_db(X) X(id) X(nextId) X(groupId) X(bLastGuide) X(pointId) X(bSave) \
    X(bindNodeName) X(dragNodeName) X(preEventId) X(preGuideId) X(preCompletedStageGuideId) X(finishEventId) \
    X(nodeExtArena) X(tipContent) X(tipStyle) X(tipDelayTime) X(tipWidgetX) X(tipWidgetY) X(maskType) \
    X(soundId) X(startGuideEvent) X(completeGuideEvent) X(maskSoundId) X(bScene)
#define DB_D_COLUMNS_hub_func_open_db(X) X(id) X(bStageGuideCompleted) X(cameraGuideCarryBuildingId) \
    X(preCompleteStageGuideId) X(preCompleteUIGuideId) X(ownItemIdInfo) X(unlockedBuildingId) \
    X(muteOwnSkinId)
#define DB_D_COLUMNS_invite_reward_db(X) X(id) X(name) X(inviteCount) X(rewardItemId) X(rewardCount)
// This table is a JSON array, so a row is found by its position and not by its index column. An
// entry that is not an object still adds a row with default columns, which keeps later positions
// right.
#define DB_D_COLUMNS_item_add_sub_statis_db(X) X(index) X(desc) X(bAddItem)
#define DB_D_COLUMNS_item_box_db(X) X(id) X(name) X(icon) X(desc) X(boxType) X(managerCountArr) \
    X(managerItemCount) X(coinCountRatio) X(itemId1) X(itemCountMin1) X(itemCountMax1) X(itemId2) \
    X(itemCountMin2) X(itemCountMax2)
#define DB_D_COLUMNS_item_db(X) X(id) X(initCount) X(name) X(desc) X(icon) X(iconHd) X(type) X(quality) \
    X(shopGid) X(switchId) X(autoSell) X(sellItemId) X(sellPrice) X(bDisableThreeAdReward)
#define DB_D_COLUMNS_jump_point_event_db(X) X(viewName) X(index) X(desc) X(bJumpSingle) X(bJumpBanner) \
    X(bJumpBannerOffsetY) X(bJumpLeft) X(bJumpLeftOffsetY)
// Row order in the file does not matter for the result: with carryCount written before id, the
// lookup returns 1 and then 0, but the mask is walked from bit 0, so id is still set first.
#define DB_D_COLUMNS_line_car_carry_db(X) X(id) X(carryCount)
#define DB_D_COLUMNS_lottery_db(X) X(id) X(name) X(rewardItemId) X(count)
#define DB_D_COLUMNS_main_role_property_level_db(X) X(id) X(propertyType) X(level) X(pointId) X(targetValue) \
    X(upgradeCost)
// A column written twice inside one row keeps its last value, since readRow overwrites the
// remembered element. Only repeated table, row, talk, line or panel keys hand the file back.
#define DB_D_COLUMNS_pay_db(X) X(id) X(icon) X(view) X(prefab) X(name) X(title) X(payCode) X(order) X(gid) \
    X(dialogStyle) X(desc1) X(desc2) X(firstCostItemId) X(firstCostCount) X(costItemId) X(costCount) \
    X(switchId) X(getItemId) X(getCount) X(dropId) X(statistics)
#define DB_D_COLUMNS_quest_template_db(X) X(id) X(pointId) X(type) X(showName) X(typeValue) X(rewardItemId) \
    X(rewardItemCount)
#define DB_D_COLUMNS_quest_type_db(X) X(id) X(icon) X(desc)
#define DB_D_COLUMNS_research_template_db(X) X(id) X(layerIndex) X(type) X(typeOrder) X(typeResearchLevel) \
    X(levelCount) X(showDesc) X(showName) X(typeValue) X(cost) X(costTime) X(speedTime)
#define DB_D_COLUMNS_research_type_db(X) X(id) X(icon) X(desc)
#define DB_D_COLUMNS_role_db(X) X(id) X(sortId) X(roleType) X(name) X(propertyRatio) X(deadFoodCount) \
    X(dissectionPercent) X(prefab) X(headIcon)
#define DB_D_COLUMNS_role_talk_db(X) X(id) X(roleType) X(status) X(index) X(word) X(ratio) X(emoType) \
    X(bLoadingCanShow)
// The spelling of propertyEnery is part of the file format. A key that matches no name here is
// skipped without a log line, and the column keeps its default.
#define DB_D_COLUMNS_role_type_level_db(X) X(id) X(roleType) X(level) X(roleId) X(pointId) X(propertyHp) \
    X(propertyEnery) X(propertyCarryCount) X(propertyDigAttack) X(propertyMoveSpeed) X(propertyFightAttack) \
    X(propertyFightSpeed) X(upgradeCost)
#define DB_D_COLUMNS_scene_rep_unlock_map_db(X) X(id) X(name) X(desc) X(prefab) X(icon) X(bUnOpen) \
    X(unlockCost) X(currencyItemId) X(exchangeToShellCoinRatio) X(maxDailyExchangeToShellCoinCount)
#define DB_D_COLUMNS_shop_db(X) X(id) X(name) X(order) X(type) X(typeRelateId) X(icon) X(bAdGet) \
    X(needCount)
#define DB_D_COLUMNS_sign_db(X) X(id) X(pointId) X(pointIdAd) X(name) X(rewardItemIcon) X(rewardItemName) \
    X(rewardItemId) X(rewardCount) X(bOnlyAdReward)
#define DB_D_COLUMNS_sound_db(X) X(id) X(name) X(type) X(fileName) X(bStopAllEffect) X(length) X(areaType)
#define DB_D_COLUMNS_stage_db(X) X(id) X(pointId) X(showStageId) X(prefab) X(variantsPath)
// With 29 names this is the longest list and uses mask bits 0 to 28. The limit of 63 names also
// leaves free slots in the 128-slot lookup table, which is what ends the search for an unknown
// name.
#define DB_D_COLUMNS_stage_guide_db(X) X(id) X(nextId) X(groupStartId) X(groupCompleteId) X(bMainGuide) \
    X(autoStartUiGuideIdOnLoad) X(pointId) X(bDisableShopWordTip) X(bDisableShowArrow) \
    X(guideTargetArrowRotX) X(bDisableCarryHideArrow) X(completeUnlockBuildingIdArr) \
    X(completeCarryingFoodIdCount) X(completeDropedFoodIdCount) X(completeUIGuideId) X(killEnemyCount) \
    X(storeFoodCount) X(queneNeedArrivedLevel) X(historyCompleteDropedFoodIdCount) \
    X(enoughCoinForUnlockBuildingId) X(fellStandBambooCount) X(ownAssistantCount) X(ownItemCount) \
    X(guideUILastTime) X(wordTipStr) X(arrowOffsetY) X(wordTipOffsetY) X(startGuideMsg) X(completedGuideMsg)
#define DB_D_COLUMNS_stage_level_db(X) X(id) X(stageId) X(pointId) X(enemyInfos) X(toNextLevelTime) \
    X(bossHitPerRewardCount)
// Keyed like the map tables but not part of DB_MAP_TABLES, so parseDirect adds it by hand to the
// table ids, the name map and the reads.
#define DB_D_COLUMNS_sub_tez(X) X(subTezKey) X(tezKey) X(idx)
#define DB_D_COLUMNS_switch_db(X) X(id) X(type) X(configs) X(delta) X(duration) X(count)
#define DB_D_COLUMNS_timber_score_exchange_db(X) X(id) X(itemId) X(order) X(name) X(desc) X(icon) \
    X(exchangeCostScore) X(exchangeCount) X(bAd) X(bSkin) X(bDrive) X(minMaxScore)
#define DB_D_COLUMNS_town_building_db(X) X(id) X(pointId) X(preUnlockTownId) X(prefab) X(name) X(desc) \
    X(nameIcon) X(icon) X(costStepNo1) X(costStepCount1) X(costStepNo2) X(costStepCount2) X(costStepNo3) \
    X(costStepCount3) X(downloadPriority) X(perOutputTimeGap) X(perOutputCount) X(maxOutputCount) \
    X(buildCostTime) X(adDecreaseTime)
#define DB_D_COLUMNS_ui_statis_button_db(X) X(viewName) X(index) X(desc)
// Has the same columns as ui_statis_button_db but is a separate row class, so a column added to
// one does not reach the other.
#define DB_D_COLUMNS_ui_statis_duration_db(X) X(viewName) X(index) X(desc)
// Each panel name holds an array of these rows, logged as the panel name, a slash and the
// position. As in item_add_sub_statis_db, a malformed entry keeps its place.
#define DB_D_COLUMNS_view_method_call_point_event_db(X) X(panelName) X(index) X(methodName) X(pointEventId) \
    X(desc)

// X(row) for every row class.
#define DB_D_ROW_CLASSES(X) X(adv_banner_int_db) X(adv_db) X(ad_banner_int_ui_db) X(auto_increase_db) \
    X(building_db) X(building_level_db) X(catch_doll_db) X(cherry_dress_shape_db) X(diamond_tree_db) \
    X(exchange_manager_shop_db) X(food_db) X(grandfather_guide_talk_db) X(guide_db) X(hub_func_open_db) \
    X(invite_reward_db) X(item_add_sub_statis_db) X(item_box_db) X(item_db) X(jump_point_event_db) \
    X(line_car_carry_db) X(lottery_db) X(main_role_property_level_db) X(pay_db) X(quest_template_db) \
    X(quest_type_db) X(research_template_db) X(research_type_db) X(role_db) X(role_talk_db) \
    X(role_type_level_db) X(scene_rep_unlock_map_db) X(shop_db) X(sign_db) X(sound_db) X(stage_db) \
    X(stage_guide_db) X(stage_level_db) X(sub_tez) X(switch_db) X(timber_score_exchange_db) \
    X(town_building_db) X(ui_statis_button_db) X(ui_statis_duration_db) X(view_method_call_point_event_db)
