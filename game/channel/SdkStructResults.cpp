/*
 * Defines fieldList() for each result record and for the two nested records, JumpInfoData and
 * NativeData, that some results carry. fromJson creates a record with its default values and hands
 * its list to readFields, which looks up each listed name in the reply. The names must therefore
 * match the reply's keys exactly: a misspelt one raises no error, the field just keeps its
 * default. The order of the entries does not affect which replies are accepted, but it decides
 * which bad field is reported first and the key order if a result is written back as JSON.
 */
#include "game/channel/SdkStructResults.h"

#include "game/channel/SdkRecordJson.h"

namespace SdkStruct {

// A reply entry such as {"index":"7","rewards":[[101,2]]} fills index and one reward line, while
// url stays null and bReceived stays false. Further down, R_clickNativeAdvResult has an empty list
// on purpose of its empty struct: any JSON object is accepted for it and its keys are ignored, but
// a reply that is not an object still throws. For a code field, {} leaves 0, {"code":"1"} gives 1
// through the text retry in readFields, and {"code":"ok"} throws, so no record is returned.
SDK_LIST(JumpInfoData, SDK_F(JumpInfoData, index), SDK_F(JumpInfoData, url), SDK_F(JumpInfoData, bReceived),
         SDK_F(JumpInfoData, rewards))
SDK_LIST(NativeData, SDK_F(NativeData, url), SDK_F(NativeData, desc), SDK_F(NativeData, title),
         SDK_F(NativeData, targetTitle), SDK_F(NativeData, adSource))
SDK_LIST(R_channelInfoResult, SDK_F(R_channelInfoResult, isAbout), SDK_F(R_channelInfoResult, isThirdExit),
         SDK_F(R_channelInfoResult, isShareEnabled), SDK_F(R_channelInfoResult, isPayEnabled),
         SDK_F(R_channelInfoResult, isMavMoreGame), SDK_F(R_channelInfoResult, isUseSdkRank),
         SDK_F(R_channelInfoResult, isWebView), SDK_F(R_channelInfoResult, isShowUrlAdIcon),
         SDK_F(R_channelInfoResult, isSupportRecordShare), SDK_F(R_channelInfoResult, isSupportInstallShortcut),
         SDK_F(R_channelInfoResult, isSupportFindMinigames), SDK_F(R_channelInfoResult, isSupportRecommendationBtn),
         SDK_F(R_channelInfoResult, is4399Watermark), SDK_F(R_channelInfoResult, isJumpLeisureEnabled),
         SDK_F(R_channelInfoResult, isSupportFollowOfficialAccount), SDK_F(R_channelInfoResult, isSupportFavoriteGuide),
         SDK_F(R_channelInfoResult, isShowAgeLevelInfo), SDK_F(R_channelInfoResult, isSupportVibrate),
         SDK_F(R_channelInfoResult, isSupportHeadlineImRank), SDK_F(R_channelInfoResult, isSupportLaunchReward),
         SDK_F(R_channelInfoResult, isSupportUserCloudStorage), SDK_F(R_channelInfoResult, ageLevelInfo),
         SDK_F(R_channelInfoResult, appName), SDK_F(R_channelInfoResult, findMinigamesImageUrl),
         SDK_F(R_channelInfoResult, uuid), SDK_F(R_channelInfoResult, channelUserId),
         SDK_F(R_channelInfoResult, tezInfo), SDK_F(R_channelInfoResult, jumpInfo))
SDK_LIST(R_getBaseChannelInfoResult, SDK_F(R_getBaseChannelInfoResult, gameName),
         SDK_F(R_getBaseChannelInfoResult, gameLanguage), SDK_F(R_getBaseChannelInfoResult, channelName),
         SDK_F(R_getBaseChannelInfoResult, appName), SDK_F(R_getBaseChannelInfoResult, isShowLicenceInfo),
         SDK_F(R_getBaseChannelInfoResult, licenceInfo), SDK_F(R_getBaseChannelInfoResult, isShowAgeLevelInfo),
         SDK_F(R_getBaseChannelInfoResult, ageLevelInfo), SDK_F(R_getBaseChannelInfoResult, isStartGameByTouch))
SDK_LIST(R_tezInfoResult, SDK_F(R_tezInfoResult, tezInfo))
SDK_LIST(R_recorderGameVideoResult, SDK_F(R_recorderGameVideoResult, code))
SDK_LIST(R_shareGameVideoResult, SDK_F(R_shareGameVideoResult, code), SDK_F(R_shareGameVideoResult, msg),
         SDK_F(R_shareGameVideoResult, userData))
SDK_LIST(R_installShortcutResult, SDK_F(R_installShortcutResult, userData), SDK_F(R_installShortcutResult, msg),
         SDK_F(R_installShortcutResult, code))
SDK_LIST(R_getShortcutStateResult, SDK_F(R_getShortcutStateResult, code), SDK_F(R_getShortcutStateResult, state),
         SDK_F(R_getShortcutStateResult, bHasPrompt), SDK_F(R_getShortcutStateResult, userData))
SDK_LIST(R_openAdvResult, SDK_F(R_openAdvResult, code), SDK_F(R_openAdvResult, userData), SDK_F(R_openAdvResult, msg),
         SDK_F(R_openAdvResult, advId), SDK_F(R_openAdvResult, actualShowCount))
SDK_LIST(R_openNativeAdvResult, SDK_F(R_openNativeAdvResult, code), SDK_F(R_openNativeAdvResult, userData),
         SDK_F(R_openNativeAdvResult, msg), SDK_F(R_openNativeAdvResult, nativeData))
SDK_LIST(R_clickNativeAdvResult)
SDK_LIST(R_clickAdvResult, SDK_F(R_clickAdvResult, code), SDK_F(R_clickAdvResult, userData))
SDK_LIST(R_shareResult, SDK_F(R_shareResult, code), SDK_F(R_shareResult, msg), SDK_F(R_shareResult, userData))
SDK_LIST(R_openJumpGame, SDK_F(R_openJumpGame, code), SDK_F(R_openJumpGame, jumpInfo), SDK_F(R_openJumpGame, type),
         SDK_F(R_openJumpGame, msg))
SDK_LIST(R_jumpOtherGameNormal, SDK_F(R_jumpOtherGameNormal, code), SDK_F(R_jumpOtherGameNormal, userData),
         SDK_F(R_jumpOtherGameNormal, msg))
SDK_LIST(R_jumpOtherGameReward, SDK_F(R_jumpOtherGameReward, code), SDK_F(R_jumpOtherGameReward, userData),
         SDK_F(R_jumpOtherGameReward, rewards), SDK_F(R_jumpOtherGameReward, msg))
SDK_LIST(R_openPay, SDK_F(R_openPay, code), SDK_F(R_openPay, msg), SDK_F(R_openPay, userData), SDK_F(R_openPay, payId))
SDK_LIST(R_PrePayResult, SDK_F(R_PrePayResult, code), SDK_F(R_PrePayResult, userData), SDK_F(R_PrePayResult, msg),
         SDK_F(R_PrePayResult, payId))
SDK_LIST(R_SetHeadlineIMRankDataResult, SDK_F(R_SetHeadlineIMRankDataResult, code),
         SDK_F(R_SetHeadlineIMRankDataResult, userData), SDK_F(R_SetHeadlineIMRankDataResult, msg))
SDK_LIST(R_GetHeadlineIMRankDataResult, SDK_F(R_GetHeadlineIMRankDataResult, code),
         SDK_F(R_GetHeadlineIMRankDataResult, userData), SDK_F(R_GetHeadlineIMRankDataResult, msg))
SDK_LIST(R_AddGameToMyFavoriteResult, SDK_F(R_AddGameToMyFavoriteResult, code),
         SDK_F(R_AddGameToMyFavoriteResult, userData), SDK_F(R_AddGameToMyFavoriteResult, msg))
SDK_LIST(R_LaunchRewardResult, SDK_F(R_LaunchRewardResult, code), SDK_F(R_LaunchRewardResult, userData))
SDK_LIST(R_SetUserCloudStorageDataResult, SDK_F(R_SetUserCloudStorageDataResult, code),
         SDK_F(R_SetUserCloudStorageDataResult, userData), SDK_F(R_SetUserCloudStorageDataResult, msg))
SDK_LIST(R_GetUserCloudStorageDataResult, SDK_F(R_GetUserCloudStorageDataResult, code),
         SDK_F(R_GetUserCloudStorageDataResult, userData), SDK_F(R_GetUserCloudStorageDataResult, msg),
         SDK_F(R_GetUserCloudStorageDataResult, data))
SDK_LIST(R_QueryShareResult, SDK_F(R_QueryShareResult, code), SDK_F(R_QueryShareResult, result),
         SDK_F(R_QueryShareResult, msg))
SDK_LIST(R_ReportEventToThirdResult, SDK_F(R_ReportEventToThirdResult, code), SDK_F(R_ReportEventToThirdResult, msg),
         SDK_F(R_ReportEventToThirdResult, userData), SDK_F(R_ReportEventToThirdResult, sdk))
SDK_LIST(R_SetClipboardDataResult, SDK_F(R_SetClipboardDataResult, code), SDK_F(R_SetClipboardDataResult, msg),
         SDK_F(R_SetClipboardDataResult, clipboardData), SDK_F(R_SetClipboardDataResult, userData))
SDK_LIST(R_checkDebugWhiteUserResult, SDK_F(R_checkDebugWhiteUserResult, code), SDK_F(R_checkDebugWhiteUserResult, msg),
         SDK_F(R_checkDebugWhiteUserResult, isWhiteUser))

}  // namespace SdkStruct
