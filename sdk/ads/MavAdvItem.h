#pragma once
// One advertisement request and its outcome: the advertisement id, its tag and data, the
// state the slot, scheme and template chain leaves it in, the errors gathered on the way
// and the result that the SDK manager's reply carries.
#include <string>
#include <vector>

#include "sdk/core/MavError.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavTools.h"

class MavAdvItem {
public:
    enum class ItemState { ongoing = 0, fail = 1, success = 2 };

    MavAdvItem(std::string advId, MavJson data) : advId(std::move(advId)), advData(std::move(data)) {
        tag = MavTools::getStringValue(advData, "tag").value_or("");
        if (tag.empty()) tag = this->advId;
    }

    void openFail(const MavError* err, const std::vector<MavError>* errs = nullptr) {
        if (err) errList.push_back(*err);
        if (errs) errList.insert(errList.end(), errs->begin(), errs->end());
        state = ItemState::fail;
    }
    void openSuccess(MavJson result) {
        resultData = std::move(result);
        state = ItemState::success;
    }
    // The errors as a JSON array of their texts.
    MavJson errStack() const {
        MavJson out = MavJson::array();
        for (auto& e : errList) out.push_back(e.toString());
        return out;
    }

    std::string advId;
    std::string tag;
    MavJson advData;
    int actualShowCount = 0;
    ItemState state = ItemState::ongoing;
    MavJson resultData;
    std::vector<MavError> errList;
};
