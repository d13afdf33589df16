#pragma once
// Channel advertisements whose load and show answers a test scripts per argument: now,
// later (after a delay of real time), failed, or never (held, so that the test can give
// a late answer itself).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvBannerAd.h"
#include "sdk/ads/MavAdvCustomAd.h"
#include "sdk/core/MavError.h"
#include "sdk/core/MavTimer.h"

namespace colony::test {

enum class Answer { now, later, failed, never };

// What the channel of one argument does and what was asked of it.
struct ChannelScript {
    Answer load = Answer::now;
    Answer show = Answer::now;
    float delay = 5;  // seconds, for Answer::later

    int instances = 0;
    int loads = 0;
    int shows = 0;
    int closes = 0;
    int destroys = 0;
    std::optional<MavAdvStyleBase> lastStyle;
    std::vector<MavAdvResultCallback> heldLoads;  // answers of Answer::never
    std::vector<MavAdvResultCallback> heldShows;
    MavAdvCallback click;      // of the latest show
    MavAdvCallback closeBack;  // of the latest show (custom family)
};

class ChannelScripts {
public:
    static ChannelScript& of(const std::string& arg) { return scripts()[arg]; }
    static void clear() { scripts().clear(); }

    static MavError fail() { return MavError(0, "无广告填充"); }

    // Runs `answer` as the script says.
    static void answer(Answer how, float delay, MavAdvResultCallback answer, std::vector<MavAdvResultCallback>& held) {
        switch (how) {
        case Answer::now:
            answer(nullptr);
            break;
        case Answer::failed: {
            MavError e = fail();
            answer(&e);
            break;
        }
        case Answer::later:
            MavTimer::callLater(delay, [answer] { answer(nullptr); });
            break;
        case Answer::never:
            held.push_back(std::move(answer));
            break;
        }
    }

private:
    static std::map<std::string, ChannelScript>& scripts() {
        static std::map<std::string, ChannelScript> s;
        return s;
    }
};

// The shared body of the scripted banner and custom channels.
template <class Base, class Style>
class ScriptedStayChannel : public Base {
public:
    void Init(const std::string& arg) override {
        script_ = &ChannelScripts::of(arg);
        ++script_->instances;
    }
    void load(MavAdvResultCallback callback) override {
        ++script_->loads;
        ChannelScripts::answer(script_->load, script_->delay, std::move(callback), script_->heldLoads);
    }
    void close() override { ++script_->closes; }
    void destroy() override { ++script_->destroys; }

protected:
    void showStep(const Style& style, MavAdvResultCallback showBack, MavAdvCallback clickBack) {
        ++script_->shows;
        script_->lastStyle = style;
        script_->click = std::move(clickBack);
        ChannelScripts::answer(script_->show, script_->delay, std::move(showBack), script_->heldShows);
    }
    ChannelScript* script_ = nullptr;
};

class ScriptedBanner : public ScriptedStayChannel<MavChannelBannerAd, bannerAd::Style> {
public:
    void show(const bannerAd::Style& style, MavAdvResultCallback showBack, MavAdvCallback clickBack) override {
        showStep(style, std::move(showBack), std::move(clickBack));
    }
};

class ScriptedCustom : public ScriptedStayChannel<MavChannelCustomAd, customAd::Style> {
public:
    void show(const customAd::Style& style, MavAdvResultCallback showBack, MavAdvCallback clickBack,
              MavAdvCallback closeBack) override {
        script_->closeBack = std::move(closeBack);
        showStep(style, std::move(showBack), std::move(clickBack));
    }
};

}  // namespace colony::test
