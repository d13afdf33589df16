#pragma once
// A scripted advertisement module for tests (no channel module is in this build). Its
// objects (video, interstitial, banner) are ready or not, answer a load with success,
// failure or never, and report show, failure, click, skip and close (with a count) when
// a test tells them to. Header only, so that every test program that links the SDK can
// use it without a build change.
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvBase.h"
#include "sdk/ads/MavAdvObjectBase.h"
#include "sdk/core/MavError.h"
#include "sdk/core/MavJson.h"

namespace colony::test {

class ScriptedAdvObject : public MavAdvObjectBase {
public:
    enum class LoadAnswer { success, failure, never };

    // ---- the script ----
    bool ready = false;                       // isReady()
    LoadAnswer loadAnswer = LoadAnswer::success;
    std::string loadFailMessage = "no fill";  // the load failure's message
    LoadType supported;                       // support_loadType(), from `nextSupported` at construction
    bool showOnPlay = false;                  // report the show as soon as it plays

    // ---- what happened ----
    int initCalls = 0, loadCalls = 0, playCalls = 0, closeCalls = 0, clickCalls = 0;
    MavJson lastPlayData;

    // ---- the channel's reports ----
    void reportShow() { mav_showSuccess(); }
    void reportShowFailed(const std::string& msg = "show failed") { mav_showFailed(MavError(-1, msg, advertiser())); }
    void reportClick() { mav_didClicked(); }
    void reportSkip() { mav_didSkip(); }
    void reportClose(int count = 1) { mav_didClosed(count); }
    // Answers a load left waiting by LoadAnswer::never.
    void answerLoad(bool ok) {
        if (ok) {
            ready = true;
            mav_loadSuccess();
        } else {
            mav_loadFailed(MavError(-1, loadFailMessage, advertiser()));
        }
    }

    std::string advertiser() const override { return "scripted"; }
    LoadType support_loadType() const override { return supported; }
    void initAdv() override { ++initCalls; }
    void playAdv(const MavJson& data) override {
        ++playCalls;
        lastPlayData = data;
        ready = false;
        if (showOnPlay) reportShow();
    }
    void loadAdv() override {
        ++loadCalls;
        ++allLoadCalls;
        mav_startLoad();
        if (loadAnswer == LoadAnswer::success) answerLoad(true);
        else if (loadAnswer == LoadAnswer::failure) answerLoad(false);
    }
    void closeAdv() override { ++closeCalls; }
    bool isReady() override { return ready; }
    void clickAdv() override {
        ++clickCalls;
        MavAdvObjectBase::clickAdv();
    }

    // The load types the next object made supports (the rule is applied at construction).
    static inline LoadType nextSupported = LoadType::both;
    // loadAdv calls of every object, also of objects already gone (reset by AdsFixture).
    static inline int allLoadCalls = 0;

protected:
    ScriptedAdvObject() : supported(nextSupported) {}
};

template <MavAdvEnum::AdvType Type>
class ScriptedAdvObjectOf : public ScriptedAdvObject {
public:
    ScriptedAdvObjectOf() = default;
    AdvType advType() const override { return Type; }
};

using ScriptedVideoAdv = ScriptedAdvObjectOf<MavAdvEnum::AdvType::video>;
using ScriptedInterAdv = ScriptedAdvObjectOf<MavAdvEnum::AdvType::inter>;
using ScriptedBannerAdv = ScriptedAdvObjectOf<MavAdvEnum::AdvType::banner>;

// The module: lists the three object classes by the names templates use.
class ScriptedAdvModule : public MavAdvBase {
public:
    static inline const std::string VIDEO = "ScriptedVideoAdv";
    static inline const std::string INTER = "ScriptedInterAdv";
    static inline const std::string BANNER = "ScriptedBannerAdv";

    static MavAdvObjectClass videoClass() {
        return MavAdvObjectClass::of<ScriptedVideoAdv>(VIDEO, "colony::test::" + VIDEO);
    }
    static MavAdvObjectClass interClass() {
        return MavAdvObjectClass::of<ScriptedInterAdv>(INTER, "colony::test::" + INTER);
    }
    static MavAdvObjectClass bannerClass() {
        return MavAdvObjectClass::of<ScriptedBannerAdv>(BANNER, "colony::test::" + BANNER);
    }

    std::vector<MavAdvObjectClass> getTypesFromAdvObject() const override {
        return {videoClass(), interClass(), bannerClass()};
    }
    std::string className() const override { return "colony::test::ScriptedAdvModule"; }

    // What a channel module names as its advertisement class.
    static const MavAdvClass& advClass() {
        static const MavAdvClass cls{"ScriptedAdvModule", [] { return MavModuleBase::create<ScriptedAdvModule>(); }};
        return cls;
    }

    // Makes an object of the class for (arg, load type) and binds it; the bound object.
    template <class T = ScriptedAdvObject>
    std::shared_ptr<T> make(const MavAdvObjectClass& cls, const std::string& arg, int loadType = 0) {
        bindSubAdvObject(cls.create(arg, loadType));
        return std::dynamic_pointer_cast<T>(getAdvObject(cls.fullName, arg));
    }
};

}  // namespace colony::test
