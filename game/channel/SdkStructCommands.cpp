/*
 * Defines fieldList() for each command record, which is what toJsonText walks to turn a filled
 * record into the data of an SDK command. SDK_F takes both the JSON key and the member pointer
 * from one name, so renaming a member also renames its key on the wire. A member left out of its
 * list still compiles but is neither written nor read.
 */
#include "game/channel/SdkStructCommands.h"

#include "game/channel/SdkRecordJson.h"

namespace SdkStruct {

// The order of the entries here, not the order of the members in the struct, decides the order of
// the JSON keys, so keep the two in step when adding a field. Each list is a function-local
// static: it is built on the first call of fieldList() and the same object is returned afterwards.
// For example, a C_openPay with payId "p1" and no userData becomes {"payId":"p1","userData":null}.
SDK_LIST(C_recorderGameVideo, SDK_F(C_recorderGameVideo, action), SDK_F(C_recorderGameVideo, durationTime))
SDK_LIST(C_shareGameVideo, SDK_F(C_shareGameVideo, userData), SDK_F(C_shareGameVideo, videoTag))
SDK_LIST(C_installShortcut, SDK_F(C_installShortcut, userData))
SDK_LIST(C_openAdv, SDK_F(C_openAdv, advId), SDK_F(C_openAdv, userData), SDK_F(C_openAdv, tag),
         SDK_F(C_openAdv, multitonRewardMsg))
SDK_LIST(C_closeAdv, SDK_F(C_closeAdv, advId), SDK_F(C_closeAdv, userData))
SDK_LIST(C_closeNativeAdv, SDK_F(C_closeNativeAdv, advId), SDK_F(C_closeNativeAdv, closeType),
         SDK_F(C_closeNativeAdv, userData))
SDK_LIST(C_clickNativeAdv, SDK_F(C_clickNativeAdv, advId), SDK_F(C_clickNativeAdv, userData),
         SDK_F(C_clickNativeAdv, tag))
SDK_LIST(C_openShare, SDK_F(C_openShare, title), SDK_F(C_openShare, content), SDK_F(C_openShare, imagePath),
         SDK_F(C_openShare, url), SDK_F(C_openShare, userData))
SDK_LIST(C_openJumpGame, SDK_F(C_openJumpGame, gameIndex), SDK_F(C_openJumpGame, type),
         SDK_F(C_openJumpGame, count))
SDK_LIST(C_jumpOtherGame, SDK_F(C_jumpOtherGame, gameIndex), SDK_F(C_jumpOtherGame, type),
         SDK_F(C_jumpOtherGame, userData))
SDK_LIST(C_useCdkey, SDK_F(C_useCdkey, userId), SDK_F(C_useCdkey, cdkStr), SDK_F(C_useCdkey, channelId))
SDK_LIST(C_vibrate, SDK_F(C_vibrate, type), SDK_F(C_vibrate, intensity), SDK_F(C_vibrate, userData))
SDK_LIST(C_openPay, SDK_F(C_openPay, payId), SDK_F(C_openPay, userData))
SDK_LIST(C_SetHeadlineIMRankData, SDK_F(C_SetHeadlineIMRankData, dataType), SDK_F(C_SetHeadlineIMRankData, value),
         SDK_F(C_SetHeadlineIMRankData, priority), SDK_F(C_SetHeadlineIMRankData, userData))
SDK_LIST(C_GetHeadlineIMRankData, SDK_F(C_GetHeadlineIMRankData, rankType),
         SDK_F(C_GetHeadlineIMRankData, dataType), SDK_F(C_GetHeadlineIMRankData, relationType),
         SDK_F(C_GetHeadlineIMRankData, suffix), SDK_F(C_GetHeadlineIMRankData, rankTitle),
         SDK_F(C_GetHeadlineIMRankData, userData))
SDK_LIST(C_AddGameToMyFavorite, SDK_F(C_AddGameToMyFavorite, typeId), SDK_F(C_AddGameToMyFavorite, content),
         SDK_F(C_AddGameToMyFavorite, userData))
SDK_LIST(C_NavigateLaunchRewardScene, SDK_F(C_NavigateLaunchRewardScene, userData))
SDK_LIST(C_SetUserCloudStorageData, SDK_F(C_SetUserCloudStorageData, userData),
         SDK_F(C_SetUserCloudStorageData, data), SDK_F(C_SetUserCloudStorageData, immediately))
SDK_LIST(C_GetUserCloudStorageData, SDK_F(C_GetUserCloudStorageData, userData))
SDK_LIST(C_reportEventToThird, SDK_F(C_reportEventToThird, eventId), SDK_F(C_reportEventToThird, attributes),
         SDK_F(C_reportEventToThird, userData))
SDK_LIST(C_SetClipboardData, SDK_F(C_SetClipboardData, clipboardData), SDK_F(C_SetClipboardData, userData))

}  // namespace SdkStruct
