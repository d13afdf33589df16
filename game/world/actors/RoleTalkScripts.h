#pragma once
// Speech bubbles over characters (baseRoleTalkScript) and the guide grandfather's talk,
// which plays the lines of grandfather_guide_talk_db talk "1" one every 3 s from index 1
// until one is missing, then sends the grandfather off. Texts are counted and broken in
// code points.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/IEventListener.h"
#include "framework/core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TextMesh.h"
#include "platform/tween/Sequence.h"

class baseRoleTalkScript : public engine::Component {
public:
    static constexpr float POP_DUR = 0.3f;
    static constexpr int64_t FACING_MS = 16;

    engine::Ref<engine::GameObject> roleWordTipContent;
    engine::Ref<engine::TextMesh> wordTextMesh;
    engine::Ref<engine::GameObject> emoHappyObj;
    engine::Ref<engine::GameObject> emoAngryObj;
    std::string currWordTipTimerUid;
    tween::SequencePtr seqTalk;

    void onDestroy() override;
    void showWordTip(const std::string& text, float dur, int32_t emoType, int32_t maxWord);
    void hideWordTip();
    // A random role_talk_db row of that role type and status, shown with a ratio %
    // chance (-1: the row's); an empty content takes the row's word, an emoType of -1
    // the row's.
    void showTalk(int32_t roleType, int32_t status, const std::string& content, int32_t emoType, int32_t ratio);

    // The text without "\n" escapes, broken after maxWord code points; true when broken.
    static bool layoutText(const std::string& text, int32_t maxWord, std::string& out);

    const engine::FieldList* templateFields() const override;

private:
    void stopFacing();
};

class grandfatherGuideTalkScript : public engine::Component, public IEventListener {
public:
    static constexpr const char* TEMPLATE_PATH = "Assets/Game/res/role/AdGrandfather.prefab";
    static constexpr const char* TALK_ID = "1";
    static constexpr float LINE_DUR = 3.0f;

    engine::Ref<baseRoleTalkScript> scriptTalk;
    engine::Ref<engine::GameObject> grandfatherObject;
    engine::Vector3 playerOriginRot;
    std::function<void()> completeFunc;
    int32_t talkId = 1;
    bool bOutEffectCompleted = false;
    bool bOutAniCompleted = false;

    bool isListenerValid() override { return alive(); }
    void start() override;
    void onDestroy() override;
    void setCompleteFunc(std::function<void()> f) { completeFunc = std::move(f); }
    void startTalk();
    void genGrandfather();
    void startWordTalk();
    void tryHideAd();
    void onOutEffectCompleted();
    void adaptOutComplete();
    void onMsgGrandfatherOutComplete();

    const engine::FieldList* templateFields() const override;

private:
    void show();
    Timer::Ptr timer_;
};
