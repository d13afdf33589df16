#pragma once
// What slots, schemes and templates share: the request handle of a level (a new delegate
// carrying the request, with the level's own openAdv as its show step and no close or
// click step), failing a level with an error, and the JSON reads of their set-up.
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvAD.h"
#include "sdk/ads/MavAdvDelegate.h"
#include "sdk/ads/MavAdvDraw.h"
#include "sdk/ads/MavAdvItem.h"
#include "sdk/core/MavError.h"
#include "sdk/core/MavJson.h"

namespace MavAdvLevel {

// The handle keeps the level alive while the request runs, so a rebuild of the remote
// list never pulls a level from under a request.
template <class L>
std::shared_ptr<MavAdvAD> createAdvAD(std::shared_ptr<L> level, std::shared_ptr<MavAdvItem> item) {
    auto d = MavAdvDelegate::create(std::move(item));
    d->showCallback = [level = std::move(level)](MavAdvDelegate& at) { level->openAdv(at); };
    return std::make_shared<MavAdvAD>(d);
}

// Adds the error (code 0) to the delegate and marks it failed.
void fail(MavAdvDelegate& d, const std::string& message, const std::string& source);

// The trimmed string under key, "" when missing or not a string.
std::string trimmedString(const MavJson& entry, const char* key);
// The array under key, or null when it is missing or not an array.
const MavJson* array(const MavJson& entry, const char* key);
// Element i of the array when it is a JSON integer, else def.
int intElement(const MavJson* array, size_t i, int def);

}  // namespace MavAdvLevel
