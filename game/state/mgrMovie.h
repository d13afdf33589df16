#pragma once
// The story movie's stage id (at least 1) and unlocked stages; a record only.
#include <cstdint>
#include <map>
#include <string>

#include "game/state/ManagerBase.h"

class mgrMovie : public ManagerBase<mgrMovie> {
public:
    static constexpr const char* RECORD_KEY = "mgrMovie";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        int32_t stageId = 0;
        std::map<std::string, bool> unlockedStageIdDict;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;

    // stageId raised to at least 1; saves.
    static void afterLoadRecord();
};

inline mgrMovie::SaveInfo mgrMovie::currSaveInfo;
