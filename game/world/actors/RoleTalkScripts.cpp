/*
 * Shows timed speech bubbles and runs the guide talk as a chain of callbacks. A bubble has a tween
 * sequence for its life and a separate timer loop for its facing, and both are ended together. The
 * guide talk loads or reuses its character, lets it enter, speaks line by line through the bubble
 * component and sends it off. It finishes only when the exit effect and the exit animation have
 * both reported, in either order.
 */
#include "game/world/actors/RoleTalkScripts.h"

#include <vector>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/res/mgrDownload.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/grandfatherScripts.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(baseRoleTalkScript);
ENGINE_REGISTER_COMPONENT(grandfatherGuideTalkScript);

namespace {
// Bytes of the UTF-8 sequence that starts with c (1 for a stray byte).
size_t codePointLength(unsigned char c) {
    // The lead byte alone gives the length. Continuation bytes fall through to 1, so a loop over
    // malformed text still advances.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}
playerScript* mainAnt() {
    stageBase* stage = mgrGame::currStageBase.get();
    return stage ? stage->mainRoleScript.get() : nullptr;
}
}  // namespace

// ---- speech bubble ----

const engine::FieldList* baseRoleTalkScript::templateFields() const {
    static const engine::FieldList f{engine::field("roleWordTipContent", &baseRoleTalkScript::roleWordTipContent),
                                     engine::field("wordTextMesh", &baseRoleTalkScript::wordTextMesh),
                                     engine::field("emoHappyObj", &baseRoleTalkScript::emoHappyObj),
                                     engine::field("emoAngryObj", &baseRoleTalkScript::emoAngryObj)};
    return &f;
}

void baseRoleTalkScript::onDestroy() {
    stopFacing();
    if (seqTalk) seqTalk->kill();
}

void baseRoleTalkScript::stopFacing() {
    if (!currWordTipTimerUid.empty()) mgrGame::stopTimerLoop(currWordTipTimerUid);
    // The empty uid marks that no loop is running, so a repeated call has nothing to stop.
    currWordTipTimerUid.clear();
}

bool baseRoleTalkScript::layoutText(const std::string& text, int32_t maxWord, std::string& out) {
    std::string clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Matches the two characters backslash and n, not a real line feed, which stays in the
        // text and counts as one code point.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            ++i;
            continue;
        }
        clean.push_back(text[i]);
    }
    size_t count = 0, cut = std::string::npos;
    for (size_t i = 0; i < clean.size(); i += codePointLength(static_cast<unsigned char>(clean[i]))) {
        // cut is a byte offset, taken at the start of the first code point past the limit, so a
        // character is never split. For "abcdef" with maxWord 4 it is 4, giving "abcd" and "ef";
        // with three-byte characters it would be 12.
        if (static_cast<int32_t>(count) == maxWord) cut = i;
        ++count;
    }
    // A text of exactly maxWord code points stays on one line, and a negative maxWord turns
    // breaking off. At most one break is added, so the second line may be longer than the first.
    if (maxWord < 0 || static_cast<int32_t>(count) <= maxWord || cut == std::string::npos) {
        out = clean;
        return false;
    }
    out = clean.substr(0, cut) + "\n" + clean.substr(cut);
    return true;
}

void baseRoleTalkScript::showWordTip(const std::string& text, float dur, int32_t emoType, int32_t maxWord) {
    // The old sequence must end first, or its final callback would hide the new bubble too early.
    if (seqTalk) seqTalk->kill();
    stopFacing();
    engine::GameObject* happy = emoHappyObj.get();
    engine::GameObject* angry = emoAngryObj.get();
    auto set = [](engine::GameObject* o, bool on) {
        if (o) o->setActive(on);
    };
    // Any other emoType leaves both icons as they were.
    if (emoType == 2) set(angry, true), set(happy, false);
    else if (emoType == 1) set(happy, true), set(angry, false);
    else if (emoType == 0) set(happy, false), set(angry, false);

    engine::GameObject* bubble = roleWordTipContent.get();
    if (!bubble) return;
    bubble->setActive(true);
    if (engine::GameObject* cam = engine::GameObject::find("MainCamera")) transform().lookAt(cam->transform().position());
    std::string shown;
    const bool broken = layoutText(text, maxWord, shown);
    if (engine::TextMesh* mesh = wordTextMesh.get()) {
        mesh->text = shown;
        mesh->alignment = broken ? engine::TextAlignment::Left : engine::TextAlignment::Center;
    }
    engine::Transform& bt = bubble->transform();
    // The scale starts from zero so that the tween has something to grow from when a bubble is
    // reused.
    bt.setLocalScale({0, 0, 0});
    engine::Ref<baseRoleTalkScript> self(this);
    seqTalk = tween::sequence();
    // The hide comes after the pop and the wait together: with dur 3 it is 3.3 s after the start.
    seqTalk->append(tween::scale(bt, 1.0f, POP_DUR)).appendInterval(dur).appendCallback([self] {
        if (auto* s = self.get()) s->hideWordTip();
    });
    bt.setRotation(mgrGame::mainCameraLookRot);
    engine::Ref<engine::GameObject> bubbleRef(bubble);
    // The bubble hangs on a character that may turn, so its world rotation is set back to the
    // camera's about every 16 ms. The loop has to be stopped through its uid, which hideWordTip()
    // and the next showWordTip() do.
    currWordTipTimerUid = mgrGame::addTimerLoopCallByParam(
        gameObject(),
        [bubbleRef](float) {
            if (engine::GameObject* b = bubbleRef.get()) b->transform().setRotation(mgrGame::mainCameraLookRot);
        },
        {}, FACING_MS, 0, false);
}

void baseRoleTalkScript::hideWordTip() {
    if (engine::GameObject* bubble = roleWordTipContent.get()) bubble->setActive(false);
    stopFacing();
    if (seqTalk) seqTalk->kill();
}

void baseRoleTalkScript::showTalk(int32_t roleType, int32_t status, const std::string& content, int32_t emoType,
                                  int32_t ratio) {
    const auto* rows = db::get_role_talk_db_map();
    if (!rows) return;
    std::vector<const db_d::role_talk_db*> matching;
    for (const auto& [key, row] : *rows)
        if (row.roleType == roleType && row.status == status) matching.push_back(&row);
    // No row for this role and status means no bubble, even when the caller passed its own
    // content.
    if (matching.empty()) return;
    const db_d::role_talk_db* row = Tools::randomFromArr(matching);
    if (ratio == -1) ratio = row->ratio;
    // The ratio is compared with a draw from 1 to 100: 30 passes for draws up to 30, 100 passes
    // every time and 0 never.
    if (ratio < Tools::random(1, 100)) return;
    showWordTip(content.empty() ? row->word.value_or("") : content, 3, emoType == -1 ? row->emoType : emoType, 8);
}

// ---- guide talk ----

const engine::FieldList* grandfatherGuideTalkScript::templateFields() const {
    static const engine::FieldList f{engine::field("scriptTalk", &grandfatherGuideTalkScript::scriptTalk),
                                     engine::field("grandfatherObject", &grandfatherGuideTalkScript::grandfatherObject)};
    return &f;
}

void grandfatherGuideTalkScript::start() {
    // Taken before show() turns the ant, so that adaptOutComplete() can put the old heading back.
    if (playerScript* ant = mainAnt()) playerOriginRot = ant->transform().eulerAngles();
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_GRANDFATHER_OUT_COMPLETE, this,
                                      [this] { onMsgGrandfatherOutComplete(); });
}

void grandfatherGuideTalkScript::onDestroy() {
    MavEventDispatcher::RemoveEvent(this);
    if (timer_) timer_->stop();
}

void grandfatherGuideTalkScript::startTalk() { genGrandfather(); }

void grandfatherGuideTalkScript::genGrandfather() {
    // A character already linked, by the template or an earlier load, is reused without loading.
    if (grandfatherObject) {
        show();
        return;
    }
    engine::Ref<grandfatherGuideTalkScript> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(TEMPLATE_PATH, [self](std::shared_ptr<engine::PrefabAsset> asset) {
        grandfatherGuideTalkScript* s = self.get();
        // The load may finish after this component is gone, so it is checked before anything is
        // created.
        if (!s || !asset) return;
        s->grandfatherObject = engine::Ref<engine::GameObject>(engine::instantiate(asset->root, s->gameObject()));
        s->show();
    });
}

void grandfatherGuideTalkScript::show() {
    engine::GameObject* obj = grandfatherObject.get();
    if (!obj) return;
    // Marks left from an earlier exit would let the next one finish on its first signal.
    bOutEffectCompleted = bOutAniCompleted = false;
    obj->transform().setLocalPosition({0, 0, 0});
    obj->transform().setLocalEulerAngles({0, 60, 0});
    obj->setActive(true);
    if (auto* c = obj->getComponent<AdGrandfatherBase>()) {
        c->regenItem();
        c->bOutStatus = false;
        // The clip depends on the reward, so it is chosen after regenItem(); tryHideAd() asks the
        // same question to pick the matching exit clip.
        c->playClip(c->hasDiamondReward() ? "in_zuan" : "in_qian");
        c->showInEffect();
    }
    engine::Ref<grandfatherGuideTalkScript> self(this);
    // timer_ holds one pending step of the talk. Stopping it here keeps a repeated show() from
    // running two chains of lines side by side.
    if (timer_) timer_->stop();
    timer_ = Timer::callLater(
        1.0f,
        [self] {
            grandfatherGuideTalkScript* s = self.get();
            if (!s) return;
            engine::GameObject* g = s->grandfatherObject.get();
            if (playerScript* ant = mainAnt(); ant && g) tween::lookAt(ant->transform(), g->transform().position(), 0.3f);
            s->startWordTalk();
        },
        gameObject());
}

void grandfatherGuideTalkScript::startWordTalk() {
    // The first missing index ends the talk. With rows 1 to 3, lines start 1, 4 and 7 s after
    // show(), and at 10 s row 4 is not found, so the exit begins.
    const auto* row = db::get_grandfather_guide_talk_db(TALK_ID, std::to_string(talkId));
    if (!row) {
        tryHideAd();
        return;
    }
    talkId += 1;
    // The next line comes after 3 s, but this bubble would hide only after 3.3 s. The new
    // showWordTip() therefore replaces it while it is still visible, and only the last line hides
    // by its own sequence.
    if (baseRoleTalkScript* talk = scriptTalk.get()) talk->showWordTip(row->word.value_or(""), LINE_DUR, 0, 13);
    engine::Ref<grandfatherGuideTalkScript> self(this);
    timer_ = Timer::callLater(
        LINE_DUR,
        [self] {
            if (auto* s = self.get()) s->startWordTalk();
        },
        gameObject());
}

void grandfatherGuideTalkScript::tryHideAd() {
    engine::GameObject* obj = grandfatherObject.get();
    if (!obj || !obj->activeSelf()) return;
    auto* c = obj->getComponent<AdGrandfatherBase>();
    if (!c) return;
    c->playClip(c->hasDiamondReward() ? "out_zuan" : "out_qian");
    engine::Ref<grandfatherGuideTalkScript> self(this);
    // This callback reports the effect's half of the exit; the animation's half arrives as
    // MSG_GRANDFATHER_OUT_COMPLETE.
    c->showOutEffect(false, [self] {
        if (auto* s = self.get()) s->onOutEffectCompleted();
    });
    c->hideEffectSa();
    c->bOutStatus = true;
}

void grandfatherGuideTalkScript::onOutEffectCompleted() {
    bOutEffectCompleted = true;
    adaptOutComplete();
}

void grandfatherGuideTalkScript::onMsgGrandfatherOutComplete() {
    bOutAniCompleted = true;
    adaptOutComplete();
}

void grandfatherGuideTalkScript::adaptOutComplete() {
    // Both handlers end here: the first signal returns at this line and the second does the
    // cleanup.
    if (!bOutEffectCompleted || !bOutAniCompleted) return;
    engine::GameObject* obj = grandfatherObject.get();
    if (!obj) return;
    obj->setActive(false);
    engine::destroy(obj);
    // With the link cleared, a further signal stops at the null check above, so completeFunc is
    // not run again for this exit, and a later genGrandfather() loads a new character.
    grandfatherObject.reset();
    if (playerScript* ant = mainAnt()) ant->transform().setEulerAngles(playerOriginRot);
    gameObject()->setActive(false);
    // Called last, so the callback finds the ant's heading restored and this object already
    // hidden.
    if (completeFunc) completeFunc();
}
