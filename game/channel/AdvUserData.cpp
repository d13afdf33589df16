/*
 * Converts the record to and from JSON text through one field list, whose order fixes the order of
 * the keys.
 */
#include "game/channel/AdvUserData.h"

#include "game/channel/SdkRecordJson.h"

SDK_LIST(AdvUserData, SDK_F(AdvUserData, advName), SDK_F(AdvUserData, param), SDK_F(AdvUserData, bClick),
         SDK_F(AdvUserData, actualShowCount))

std::string AdvUserData::toJsonText() const { return SdkStruct::toJsonText(*this); }

AdvUserData AdvUserData::parse(const std::string& text) { return SdkStruct::fromJsonText<AdvUserData>(text); }
