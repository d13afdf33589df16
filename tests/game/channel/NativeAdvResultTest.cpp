/*
 * Follows a native advertisement from the SDK's manager to the game's event, once with a
 * successful load and once with a failed one. The user data set on the SDK side must come back
 * unchanged beside the scripted texts. Answers arrive while until() steps the frames, so the
 * handler stores what it gets and the test waits for it.
 */
#include "InProcessWorld.h"

#include <optional>

#include "framework/core/MavEventDispatcher.h"
#include "game/channel/AdvUserData.h"
#include "game/channel/NativeAdvLoadedData.h"
#include "sdk/ads/MavAdvNativeManager.h"
#include "sdk/ads/ScriptedNative.h"

namespace colony::test {
namespace {

// A native advertisement shown by the SDK's native manager reaches the game's native
// result handler through the in-process SDK and its reply queue.
TEST_F(InProcessWorld, NativeResultOfTheSdkReachesTheGame) {
    // The scripts are static and outlive a test, so they are cleared here and again at the end.
    NativeScripts::clear();
    startChannel(R"({"adv_db": {
        "n_e2e": {"advName": "n_e2e", "advId": "slot_n", "advType": "embedded", "defaultRate": 100}}})");
    ASSERT_FALSE(HasFatalFailure());

    std::optional<NativeAdvLoadedData> loaded;
    // The payload is copied out, because the checks read it after the event is over. A payload of
    // another type leaves the slot empty and the wait fails.
    MavEventDispatcher::RegisterCommonEvent("NATIVE_ADV_LOADED", [&](const std::any& p) {
        if (auto* d = std::any_cast<NativeAdvLoadedData>(&p)) loaded = *d;
    });
    AdvUserData user;
    user.advName = "n_e2e";
    user.param = "spot_3";
    auto handle = MavAdvNativeManager::CreateNativeAd<ScriptedNative>("arg_n", MavAdvEnum::AdvType::embed,
                                                                      MavAdvNativeAdShowType::game);
    handle->show({{"advId", "slot_n"}, {"tag", "t_n"}, {"userData", user.toJsonText()}});
    ASSERT_TRUE(until([&] { return loaded.has_value(); }, 5)) << log->dump();
    EXPECT_TRUE(log->contains("mgrAdv:openNativeAdvResult code:1"));
    EXPECT_EQ(loaded->userData.advName.value_or(""), "n_e2e");
    EXPECT_EQ(loaded->userData.param.value_or(""), "spot_3");
    EXPECT_EQ(loaded->nativeData.title.value_or(""), "标题");
    EXPECT_EQ(loaded->nativeData.desc.value_or(""), "描述");
    EXPECT_EQ(loaded->nativeData.url.value_or(""), "https://img.example/ad.png");
    EXPECT_EQ(loaded->nativeData.targetTitle.value_or(""), "去看看");
    EXPECT_EQ(loaded->nativeData.adSource.value_or(""), "net");

    // A failed load reaches the game as a failure.
    NativeScripts::of("arg_f").load = Answer::failed;
    log->clear();
    // The argument selects the script, so it must match the "arg_f" set to fail above.
    auto failing = MavAdvNativeManager::CreateNativeAd<ScriptedNative>("arg_f", MavAdvEnum::AdvType::embed,
                                                                       MavAdvNativeAdShowType::game);
    failing->show({{"advId", "slot_n"}, {"userData", user.toJsonText()}});
    ASSERT_TRUE(until([&] { return log->contains("打开原生广告失败:无广告填充"); }, 5)) << log->dump();
    NativeScripts::clear();
}

}  // namespace
}  // namespace colony::test
