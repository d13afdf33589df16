/*
 * Init binds a channel to the script stored under its argument; load, show and click then count
 * themselves there, and load answers as that script says. Channels with equal arguments share one
 * script, so a test can set it before a channel exists and read the counts afterwards. Init has to
 * run first, because it sets the pointer the others go through.
 */
#pragma once
// A native channel whose load answers a test scripts per argument (see ScriptedChannelAds.h).
#include <string>

#include "sdk/ads/MavAdvNativeAd.h"
#include "sdk/ads/ScriptedChannelAds.h"

namespace colony::test {

struct NativeScript {
    Answer load = Answer::now;
    float delay = 5;
    MavAdvNativeData data{"标题", "描述", "icon.png", "https://img.example/ad.png", "去看看", "net"};

    int instances = 0;
    int loads = 0;
    int shows = 0;
    int clicks = 0;
    std::vector<MavAdvNativeLoadCallback> held;
};

class NativeScripts {
public:
    static NativeScript& of(const std::string& arg) { return scripts()[arg]; }
    // Destroys the scripts that channels point to, so a channel bound earlier needs a new Init
    // before further use.
    static void clear() { scripts().clear(); }

private:
    static std::map<std::string, NativeScript>& scripts() {
        static std::map<std::string, NativeScript> s;
        return s;
    }
};

class ScriptedNative : public MavChannelNativeAd {
public:
    void Init(const std::string& arg) override {
        script_ = &NativeScripts::of(arg);
        ++script_->instances;
    }
    void load(MavAdvNativeLoadCallback callback) override {
        ++script_->loads;
        // Copied so that a delayed answer delivers the data as it stood at load time, even if the
        // test edits the script meanwhile.
        const MavAdvNativeData data = script_->data;
        switch (script_->load) {
        case Answer::now:
            callback(&data, nullptr);
            break;
        case Answer::failed: {
            MavError e = ChannelScripts::fail();
            callback(nullptr, &e);
            break;
        }
        case Answer::later:
            MavTimer::callLater(script_->delay, [callback, data] { callback(&data, nullptr); });
            break;
        case Answer::never:
            script_->held.push_back(std::move(callback));
            break;
        }
    }
    void click() override { ++script_->clicks; }
    void show() override { ++script_->shows; }

private:
    NativeScript* script_ = nullptr;
};

}  // namespace colony::test
