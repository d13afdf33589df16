/*
 * Holds plain data records that the readers fill and the getters hand out as const pointers. Each
 * record starts from the defaults written here, so a column left unset is null for text and lists,
 * 0 for numbers and false for flags. Their fieldList() functions tie column names to members
 * through the lists in DbColumns.h, so a new column has to be added in both places. The aliases at
 * the end pick the containers: maps keyed by text, an array for item_add_sub_statis_db, and two
 * nested levels for talks and panel lists.
 */
#pragma once
// Row records of the 44 configuration tables, one member per column, named as the
// column of the configuration file. Text columns are null when the file leaves them out
// ("" is kept apart from null); list columns are null when absent and empty for [].
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/config/DbContainers.h"
#include "platform/engine/Fields.h"

namespace db_d {

using Text = std::optional<std::string>;
using IntList = std::optional<std::vector<int32_t>>;
using TextList = std::optional<std::vector<std::string>>;

// Declares the accessor that the records repeat. DB_D_FIELD_LIST in db_d.cpp supplies the body,
// which builds the list once on the first call and returns the same object afterwards. A record
// missing from DB_D_ROW_CLASSES still compiles here but has no definition to link against.
#define DB_D_ROW static const engine::FieldList& fieldList()

// An absent rewardAmount and one written as 0 read the same, because numbers have no null state.
// Text columns do have one, so test them before dereferencing.
struct adv_banner_int_db : DbBase {
    Text advName;
    int32_t rewardItemId = 0;
    int32_t rewardAmount = 0;
    Text advId;
    Text advType;
    int32_t defaultRate = 0;
    // Three key and index pairs follow. An index of 0 is also the default, so only a null key
    // shows that a pair was left out.
    Text tezKey;
    int32_t tezIndex = 0;
    Text tezCdKey;
    int32_t tezCdIndex = 0;
    Text tezCountKey;
    int32_t tezCountIndex = 0;
    bool pauseSound = false;
    Text tag;
    Text desc;
    DB_D_ROW;
};

// Has the columns of adv_banner_int_db plus bGridAd, but as a separate type: a change meant for
// both has to be made twice, here and in the column lists.
struct adv_db : DbBase {
    Text advName;
    int32_t rewardItemId = 0;
    int32_t rewardAmount = 0;
    Text advId;
    Text advType;
    bool bGridAd = false;
    int32_t defaultRate = 0;
    Text tezKey;
    int32_t tezIndex = 0;
    Text tezCdKey;
    int32_t tezCdIndex = 0;
    Text tezCountKey;
    int32_t tezCountIndex = 0;
    bool pauseSound = false;
    Text tag;
    Text desc;
    DB_D_ROW;
};

// A left-out bBannerOpened or bInterOpened reads as false, while a left-out event id reads as
// null, so the two need different tests.
struct ad_banner_int_ui_db : DbBase {
    Text viewName;
    int32_t index = 0;
    Text desc;
    Text bannerEventId;
    bool bBannerOpened = false;
    Text intEventId;
    bool bInterOpened = false;
    Text customEventId;
    int32_t customAdMode = 0;
    DB_D_ROW;
};

struct auto_increase_db : DbBase {
    Text itemId;
    Text maxCheckItemId;
    int32_t maxAmount = 0;
    int32_t increaseCount = 0;
    int32_t increaseDelta = 0;
    bool dayUpdate = false;
    // The spelling is part of the file format, since db_d.cpp turns the member name itself into
    // the column name. Renaming it means renaming the column in the file too.
    bool bDisableGreaterThenMax = false;
    bool bAdPause = false;
    DB_D_ROW;
};

// The row's own id is text, while the other id columns here are integers. The getters take text
// keys, so an integer id of 12 has to be passed as "12".
struct building_db : DbBase {
    Text id;
    Text prefab;
    int32_t buildingType = 0;
    int32_t mapNo = 0;
    // Check for a value before checking for emptiness: null means the column was absent, and an
    // empty list means the file wrote [].
    IntList preUnlockBuildingIdArr;
    int32_t preUnlockStageGuideId = 0;
    int32_t levelUpPreUnlockBuildingId = 0;
    int32_t incubateAntId = 0;
    int32_t incubateSuperAntId = 0;
    int32_t incubateSuperAntIndex = 0;
    IntList incubateAntTimeArr;
    IntList goldOutputItemArr;
    int32_t goldGuardId = 0;
    int32_t costMoney = 0;
    Text nameIcon;
    Text iconLvup;
    int32_t downloadPriority = 0;
    Text unlockGuideTip;
    bool bArrowGuide = false;
    int32_t buildCostTime = 0;
    int32_t adDecreaseTime = 0;
    DB_D_ROW;
};

// get_building_level_db takes a single key, so buildingId and level are ordinary columns and
// cannot be used together as a lookup.
struct building_level_db : DbBase {
    Text id;
    Text buildingId;
    int32_t level = 0;
    Text pointId;
    int32_t upgradeCost = 0;
    DB_D_ROW;
};

struct catch_doll_db : DbBase {
    Text id;
    Text name;
    Text desc;
    Text icon;
    int32_t score = 0;
    int32_t type = 0;
    DB_D_ROW;
};

// The two offsets are floats and can hold fractions; carryCountAdd and speedRatioAdd are whole
// numbers and cannot.
struct cherry_dress_shape_db : DbBase {
    Text id;
    int32_t type = 0;
    Text name;
    bool bDefaultOwn = false;
    int32_t getRoute = 0;
    int32_t adCount = 0;
    float offsetBiggerCarryY = 0;
    int32_t quality = 0;
    int32_t carryCountAdd = 0;
    int32_t speedRatioAdd = 0;
    Text prefab;
    Text prefabUI;
    Text adPrefab;
    Text icon;
    Text titleIcon;
    bool bChangeGuandianParent = false;
    bool bDisablePlayerParticle = false;
    float playerOffsetY = 0;
    Text driveIdleName;
    Text driveRunName;
    Text playerIdleName;
    Text playerRunName;
    Text playerCarryIdleName;
    Text playerCarryRunName;
    DB_D_ROW;
};

struct diamond_tree_db : DbBase {
    Text id;
    int32_t level = 0;
    // Text here, as in building_level_db and sign_db, but an integer in stage_db,
    // quest_template_db and others. Code that handles pointId across tables has to convert.
    Text pointId;
    int32_t maxCount = 0;
    int32_t fullGapTime = 0;
    DB_D_ROW;
};

struct exchange_manager_shop_db : DbBase {
    Text id;
    Text pointId;
    Text name;
    int32_t order = 0;
    int32_t type = 0;
    Text icon;
    bool bGuidingNoAd = false;
    bool bAdGet = false;
    bool bStoreAdGet = false;
    int32_t dailyLimitCount = 0;
    int32_t loopGetGap = 0;
    int32_t realFreeGetGap = 0;
    int32_t costCount = 0;
    Text rewardDesc;
    int32_t rewardBoxId = 0;
    DB_D_ROW;
};

// mapNo, lineNo and stepNo fall back to 0, so a 0 does not prove that the file wrote one.
struct food_db : DbBase {
    Text id;
    Text name;
    Text prefab;
    Text icon;
    int32_t price = 0;
    float carryHeight = 0;
    int32_t mapNo = 0;
    int32_t lineNo = 0;
    int32_t stepNo = 0;
    DB_D_ROW;
};

// Lookups go by the talk key and the line key of the JSON objects, not by the id and index
// columns. Note that index is text here, unlike the integer index of other tables.
struct grandfather_guide_talk_db : DbBase {
    Text id;
    Text index;
    Text word;
    DB_D_ROW;
};

// The one record with TextList columns. Each of those lists can be null, empty or filled, and the
// three cases stay distinct.
struct guide_db : DbBase {
    Text id;
    Text nextId;
    Text groupId;
    bool bLastGuide = false;
    int32_t pointId = 0;
    bool bSave = false;
    Text bindNodeName;
    TextList dragNodeName;
    TextList preEventId;
    TextList preGuideId;
    int32_t preCompletedStageGuideId = 0;
    TextList finishEventId;
    int32_t nodeExtArena = 0;
    Text tipContent;
    int32_t tipStyle = 0;
    int32_t tipDelayTime = 0;
    float tipWidgetX = 0;
    float tipWidgetY = 0;
    int32_t maskType = 0;
    // Text, while maskSoundId below is an integer. An unset soundId is null and an unset
    // maskSoundId is 0, so they need different checks.
    Text soundId;
    Text startGuideEvent;
    Text completeGuideEvent;
    int32_t maskSoundId = 0;
    bool bScene = false;
    DB_D_ROW;
};

// In the integer id columns 0 is also the unset value. Taking 0 for a real id would make a row
// without the column appear to name one.
struct hub_func_open_db : DbBase {
    Text id;
    bool bStageGuideCompleted = false;
    int32_t cameraGuideCarryBuildingId = 0;
    int32_t preCompleteStageGuideId = 0;
    int32_t preCompleteUIGuideId = 0;
    IntList ownItemIdInfo;
    int32_t unlockedBuildingId = 0;
    int32_t muteOwnSkinId = 0;
    DB_D_ROW;
};

struct invite_reward_db : DbBase {
    Text id;
    Text name;
    int32_t inviteCount = 0;
    Text rewardItemId;
    int32_t rewardCount = 0;
    DB_D_ROW;
};

// Stored in an array and found by position. A malformed entry keeps its place with default
// columns, so the row at position 3 can carry index 0; rely on the position.
struct item_add_sub_statis_db : DbBase {
    int32_t index = 0;
    Text desc;
    bool bAddItem = false;
    DB_D_ROW;
};

// Two numbered slots of item id, minimum and maximum instead of a list. Reading does not compare a
// minimum with its maximum, and a third slot would need new columns.
struct item_box_db : DbBase {
    Text id;
    Text name;
    Text icon;
    Text desc;
    int32_t boxType = 0;
    IntList managerCountArr;
    int32_t managerItemCount = 0;
    int32_t coinCountRatio = 0;
    int32_t itemId1 = 0;
    int32_t itemCountMin1 = 0;
    int32_t itemCountMax1 = 0;
    int32_t itemId2 = 0;
    int32_t itemCountMin2 = 0;
    int32_t itemCountMax2 = 0;
    DB_D_ROW;
};

// switchId and sellItemId are text and may be null, whereas shopGid is an integer with 0 as its
// unset value.
struct item_db : DbBase {
    Text id;
    int32_t initCount = 0;
    Text name;
    Text desc;
    Text icon;
    Text iconHd;
    int32_t type = 0;
    int32_t quality = 0;
    int32_t shopGid = 0;
    Text switchId;
    bool autoSell = false;
    Text sellItemId;
    int32_t sellPrice = 0;
    bool bDisableThreeAdReward = false;
    DB_D_ROW;
};

struct jump_point_event_db : DbBase {
    Text viewName;
    int32_t index = 0;
    Text desc;
    bool bJumpSingle = false;
    bool bJumpBanner = false;
    // An integer despite the leading b, which marks flags elsewhere in this record. The same goes
    // for bJumpLeftOffsetY; negative values fit in both.
    int32_t bJumpBannerOffsetY = 0;
    bool bJumpLeft = false;
    int32_t bJumpLeftOffsetY = 0;
    DB_D_ROW;
};

struct line_car_carry_db : DbBase {
    Text id;
    int32_t carryCount = 0;
    DB_D_ROW;
};

struct lottery_db : DbBase {
    Text id;
    Text name;
    Text rewardItemId;
    int32_t count = 0;
    DB_D_ROW;
};

// Rows are keyed by id alone. propertyType and level are plain columns, so finding a row by those
// two means walking the table or knowing its id.
struct main_role_property_level_db : DbBase {
    Text id;
    int32_t propertyType = 0;
    int32_t level = 0;
    Text pointId;
    int32_t targetValue = 0;
    int32_t upgradeCost = 0;
    DB_D_ROW;
};

struct pay_db : DbBase {
    Text id;
    Text icon;
    Text view;
    Text prefab;
    Text name;
    Text title;
    Text payCode;
    int32_t order = 0;
    int32_t gid = 0;
    int32_t dialogStyle = 0;
    Text desc1;
    Text desc2;
    // The first-cost pair and the ordinary pair below are independent columns. If the first pair
    // is left out it reads as 0 and 0 and does not take over costItemId and costCount.
    int32_t firstCostItemId = 0;
    int32_t firstCostCount = 0;
    int32_t costItemId = 0;
    int32_t costCount = 0;
    Text switchId;
    int32_t getItemId = 0;
    int32_t getCount = 0;
    Text dropId;
    int32_t statistics = 0;
    DB_D_ROW;
};

struct quest_template_db : DbBase {
    Text id;
    int32_t pointId = 0;
    int32_t type = 0;
    Text showName;
    int32_t typeValue = 0;
    // An integer, while invite_reward_db, lottery_db and sign_db hold their rewardItemId as text.
    int32_t rewardItemId = 0;
    int32_t rewardItemCount = 0;
    DB_D_ROW;
};

struct quest_type_db : DbBase {
    Text id;
    Text icon;
    Text desc;
    DB_D_ROW;
};

// All numbers are 32-bit integers, so cost, costTime and speedTime cannot hold fractions or values
// above 2147483647.
struct research_template_db : DbBase {
    Text id;
    int32_t layerIndex = 0;
    int32_t type = 0;
    int32_t typeOrder = 0;
    int32_t typeResearchLevel = 0;
    int32_t levelCount = 0;
    Text showDesc;
    Text showName;
    int32_t typeValue = 0;
    int32_t cost = 0;
    int32_t costTime = 0;
    int32_t speedTime = 0;
    DB_D_ROW;
};

struct research_type_db : DbBase {
    Text id;
    Text icon;
    Text desc;
    DB_D_ROW;
};

// propertyRatio and dissectionPercent are floats, so compare them with a tolerance and not for
// exact equality.
struct role_db : DbBase {
    Text id;
    int32_t sortId = 0;
    int32_t roleType = 0;
    Text name;
    float propertyRatio = 0;
    int32_t deadFoodCount = 0;
    float dissectionPercent = 0;
    Text prefab;
    Text headIcon;
    DB_D_ROW;
};

// Several rows may share a roleType and status, since the only key is id.
struct role_talk_db : DbBase {
    Text id;
    int32_t roleType = 0;
    int32_t status = 0;
    int32_t index = 0;
    Text word;
    int32_t ratio = 0;
    int32_t emoType = 0;
    bool bLoadingCanShow = false;
    DB_D_ROW;
};

struct role_type_level_db : DbBase {
    Text id;
    int32_t roleType = 0;
    int32_t level = 0;
    Text roleId;
    Text pointId;
    int32_t propertyHp = 0;
    // Spelled as the file spells the column; the name is looked up literally, so it must stay in
    // step with the file.
    int32_t propertyEnery = 0;
    int32_t propertyCarryCount = 0;
    // The four float properties sit among integer ones; copying them into an int32_t would drop
    // the fraction.
    float propertyDigAttack = 0;
    float propertyMoveSpeed = 0;
    float propertyFightAttack = 0;
    float propertyFightSpeed = 0;
    int32_t upgradeCost = 0;
    DB_D_ROW;
};

struct scene_rep_unlock_map_db : DbBase {
    Text id;
    Text name;
    Text desc;
    Text prefab;
    Text icon;
    bool bUnOpen = false;
    // Text here, unlike the integer upgradeCost of other tables. It can be null and has to be
    // parsed before any arithmetic.
    Text unlockCost;
    Text currencyItemId;
    int32_t exchangeToShellCoinRatio = 0;
    int32_t maxDailyExchangeToShellCoinCount = 0;
    DB_D_ROW;
};

struct shop_db : DbBase {
    Text id;
    Text name;
    int32_t order = 0;
    int32_t type = 0;
    int32_t typeRelateId = 0;
    Text icon;
    bool bAdGet = false;
    int32_t needCount = 0;
    DB_D_ROW;
};

struct sign_db : DbBase {
    Text id;
    Text pointId;
    Text pointIdAd;
    Text name;
    Text rewardItemIcon;
    Text rewardItemName;
    Text rewardItemId;
    int32_t rewardCount = 0;
    bool bOnlyAdReward = false;
    DB_D_ROW;
};

struct sound_db : DbBase {
    Text id;
    Text name;
    int32_t type = 0;
    Text fileName;
    bool bStopAllEffect = false;
    int32_t length = 0;
    int32_t areaType = 0;
    DB_D_ROW;
};

// showStageId is a text column apart from id and stays null when left out; reading does not fill
// it from id.
struct stage_db : DbBase {
    Text id;
    int32_t pointId = 0;
    Text showStageId;
    Text prefab;
    Text variantsPath;
    DB_D_ROW;
};

// Most columns are optional in practice: a row that leaves one out keeps 0, false or null there,
// so code that reads a condition has to tell unset from met.
struct stage_guide_db : DbBase {
    Text id;
    Text nextId;
    Text groupStartId;
    Text groupCompleteId;
    bool bMainGuide = false;
    Text autoStartUiGuideIdOnLoad;
    int32_t pointId = 0;
    bool bDisableShopWordTip = false;
    bool bDisableShowArrow = false;
    int32_t guideTargetArrowRotX = 0;
    bool bDisableCarryHideArrow = false;
    IntList completeUnlockBuildingIdArr;
    // A list, although the name ends in Count; so are completeDropedFoodIdCount,
    // historyCompleteDropedFoodIdCount, ownAssistantCount and ownItemCount. killEnemyCount and
    // storeFoodCount are single integers.
    IntList completeCarryingFoodIdCount;
    IntList completeDropedFoodIdCount;
    int32_t completeUIGuideId = 0;
    int32_t killEnemyCount = 0;
    int32_t storeFoodCount = 0;
    int32_t queneNeedArrivedLevel = 0;
    IntList historyCompleteDropedFoodIdCount;
    int32_t enoughCoinForUnlockBuildingId = 0;
    int32_t fellStandBambooCount = 0;
    IntList ownAssistantCount;
    IntList ownItemCount;
    int32_t guideUILastTime = 0;
    Text wordTipStr;
    float arrowOffsetY = 0;
    float wordTipOffsetY = 0;
    Text startGuideMsg;
    Text completedGuideMsg;
    DB_D_ROW;
};

struct stage_level_db : DbBase {
    Text id;
    Text stageId;
    int32_t pointId = 0;
    // A flat list of integers with no structure of its own; its length is not checked by the type,
    // so test it before indexing.
    IntList enemyInfos;
    int32_t toNextLevelTime = 0;
    int32_t bossHitPerRewardCount = 0;
    DB_D_ROW;
};

// The only table without the _db ending. It is read and given its getters by separate lines,
// outside the DB_MAP_TABLES lists.
struct sub_tez : DbBase {
    Text subTezKey;
    Text tezKey;
    int32_t idx = 0;
    DB_D_ROW;
};

struct switch_db : DbBase {
    Text id;
    int32_t type = 0;
    // Kept as one raw string and not split or parsed by the record; null when absent.
    Text configs;
    int32_t delta = 0;
    int32_t duration = 0;
    int32_t count = 0;
    DB_D_ROW;
};

struct timber_score_exchange_db : DbBase {
    Text id;
    Text itemId;
    int32_t order = 0;
    Text name;
    Text desc;
    Text icon;
    int32_t exchangeCostScore = 0;
    int32_t exchangeCount = 0;
    bool bAd = false;
    bool bSkin = false;
    bool bDrive = false;
    // One integer, in spite of a name that mentions both min and max.
    int32_t minMaxScore = 0;
    DB_D_ROW;
};

struct town_building_db : DbBase {
    Text id;
    Text pointId;
    int32_t preUnlockTownId = 0;
    Text prefab;
    Text name;
    Text desc;
    Text nameIcon;
    Text icon;
    // Three numbered pairs of step and count. An unused pair reads as 0 and 0, since integers
    // cannot be null.
    int32_t costStepNo1 = 0;
    int32_t costStepCount1 = 0;
    int32_t costStepNo2 = 0;
    int32_t costStepCount2 = 0;
    int32_t costStepNo3 = 0;
    int32_t costStepCount3 = 0;
    int32_t downloadPriority = 0;
    int32_t perOutputTimeGap = 0;
    int32_t perOutputCount = 0;
    int32_t maxOutputCount = 0;
    int32_t buildCostTime = 0;
    int32_t adDecreaseTime = 0;
    DB_D_ROW;
};

// Has the same columns as ui_statis_duration_db, yet the two are distinct types, so their rows and
// maps cannot be exchanged.
struct ui_statis_button_db : DbBase {
    Text viewName;
    int32_t index = 0;
    Text desc;
    DB_D_ROW;
};

struct ui_statis_duration_db : DbBase {
    Text viewName;
    int32_t index = 0;
    Text desc;
    DB_D_ROW;
};

// Rows sit in one array per panel. The panel key and the position find a row, so panelName and
// index here are only data, and a malformed row leaves them null and 0.
struct view_method_call_point_event_db : DbBase {
    Text panelName;
    int32_t index = 0;
    Text methodName;
    int32_t pointEventId = 0;
    Text desc;
    DB_D_ROW;
};

#undef DB_D_ROW

// Containers: one per table.
using adv_banner_int_db_map = MapBase<std::string, adv_banner_int_db>;
using adv_db_map = MapBase<std::string, adv_db>;
using ad_banner_int_ui_db_map = MapBase<std::string, ad_banner_int_ui_db>;
using auto_increase_db_map = MapBase<std::string, auto_increase_db>;
using building_db_map = MapBase<std::string, building_db>;
using building_level_db_map = MapBase<std::string, building_level_db>;
using catch_doll_db_map = MapBase<std::string, catch_doll_db>;
using cherry_dress_shape_db_map = MapBase<std::string, cherry_dress_shape_db>;
using diamond_tree_db_map = MapBase<std::string, diamond_tree_db>;
using exchange_manager_shop_db_map = MapBase<std::string, exchange_manager_shop_db>;
using food_db_map = MapBase<std::string, food_db>;
using grandfather_guide_talk_db_id_map = MapBase<std::string, grandfather_guide_talk_db>;
using grandfather_guide_talk_db_map = MapBase<std::string, grandfather_guide_talk_db_id_map>;
using guide_db_map = MapBase<std::string, guide_db>;
using hub_func_open_db_map = MapBase<std::string, hub_func_open_db>;
using invite_reward_db_map = MapBase<std::string, invite_reward_db>;
using item_add_sub_statis_db_arr = ArrBase<item_add_sub_statis_db>;
using item_box_db_map = MapBase<std::string, item_box_db>;
using item_db_map = MapBase<std::string, item_db>;
using jump_point_event_db_map = MapBase<std::string, jump_point_event_db>;
using line_car_carry_db_map = MapBase<std::string, line_car_carry_db>;
using lottery_db_map = MapBase<std::string, lottery_db>;
using main_role_property_level_db_map = MapBase<std::string, main_role_property_level_db>;
using pay_db_map = MapBase<std::string, pay_db>;
using quest_template_db_map = MapBase<std::string, quest_template_db>;
using quest_type_db_map = MapBase<std::string, quest_type_db>;
using research_template_db_map = MapBase<std::string, research_template_db>;
using research_type_db_map = MapBase<std::string, research_type_db>;
using role_db_map = MapBase<std::string, role_db>;
using role_talk_db_map = MapBase<std::string, role_talk_db>;
using role_type_level_db_map = MapBase<std::string, role_type_level_db>;
using scene_rep_unlock_map_db_map = MapBase<std::string, scene_rep_unlock_map_db>;
using shop_db_map = MapBase<std::string, shop_db>;
using sign_db_map = MapBase<std::string, sign_db>;
using sound_db_map = MapBase<std::string, sound_db>;
using stage_db_map = MapBase<std::string, stage_db>;
using stage_guide_db_map = MapBase<std::string, stage_guide_db>;
using stage_level_db_map = MapBase<std::string, stage_level_db>;
using sub_tez_map = MapBase<std::string, sub_tez>;
using switch_db_map = MapBase<std::string, switch_db>;
using timber_score_exchange_db_map = MapBase<std::string, timber_score_exchange_db>;
using town_building_db_map = MapBase<std::string, town_building_db>;
using ui_statis_button_db_map = MapBase<std::string, ui_statis_button_db>;
using ui_statis_duration_db_map = MapBase<std::string, ui_statis_duration_db>;
using view_method_call_point_event_db_panelName_arr = ArrBase<view_method_call_point_event_db>;
using view_method_call_point_event_db_map = MapBase<std::string, view_method_call_point_event_db_panelName_arr>;

}  // namespace db_d
