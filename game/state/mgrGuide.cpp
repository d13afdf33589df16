/*
 * Drives the tutorial as a small state machine held in statics: idle while curExecutingGuideId is
 * empty, waiting once it is set, running once bStartGuide is true. startGuide picks the step, and
 * createGuide runs it from there or later from tryResumeGuide. Events arrive through the
 * dispatcher in onGuideEvent, which ends a complete step, records it and starts its successor.
 * Events seen are shared between pre-event and finish checks and are wiped by both createGuide and
 * endGuide, so the order of clearing, dispatching and starting matters throughout.
 */
#include "game/state/mgrGuide.h"

#include <set>
#include <vector>

#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/view/Director.h"
#include "game/channel/GameStatistics.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"
#include "game/ui/dialogs/PanelGuide.h"
#include "platform/engine/Log.h"

namespace {

bool defaultUnlocked() { return db::tez_db::b_defaultUnlock == 1; }

const db_d::guide_db* guideRow(const std::string& id) {
    const auto* row = db::get_guide_db(id);
    if (!row) ManagerLog::missingRow("guide_db", id);
    return row;
}

// An unset column reads as the shared empty string. It is static because callers keep the returned
// reference.
const std::string& text(const db_d::Text& t) {
    static const std::string kEmpty;
    return t ? *t : kEmpty;
}

const std::vector<std::string>& list(const db_d::TextList& l) {
    static const std::vector<std::string> kEmpty;
    return l ? *l : kEmpty;
}

void playGuideSound(const std::string& soundId) {
    if (!soundId.empty()) mgrSound::playSoundById(soundId);
}

}  // namespace

// Built once, on the first call. The strings name the record's fields and must stay paired with
// the right members.
const engine::FieldList& mgrGuide::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("finishedGuideIds", &S::finishedGuideIds),
    };
    return f;
}

void mgrGuide::onManagerStart() {
    curExecutingGuideId.clear();
    bStartGuide = false;
    bindedGuideNode.clear();
    finisedEventIds.clear();
    // The handler runs inside DispatchEventImm, so sendGuideMsg can finish a step and start the
    // next before it returns.
    MavEventDispatcher::RegisterEvent<std::string>(MSG_GUIDE_EVENT, this,
                                                   [](const std::string& e) { onGuideEvent(e); });
}

void mgrGuide::resetStatics() {
    curExecutingGuideId.clear();
    bStartGuide = false;
    bindedGuideNode.clear();
    finisedEventIds.clear();
    lastGuideId.clear();
    guideMaskDialog.reset();
    bWaittingFinishEvent = false;
}

// ---- queries and records ----

bool mgrGuide::isFinished(const std::string& guideId) {
    if (defaultUnlocked()) return true;
    return currSaveInfo.finishedGuideIds.count(guideId) > 0;
}

void mgrGuide::markGuideFinished(const std::string& guideId) {
    // The map serves as a set: key and value are the same id, and emplace leaves an id already
    // present as it is.
    currSaveInfo.finishedGuideIds.emplace(guideId, guideId);
    saveRecord();
}

void mgrGuide::markGuideUnfinished(const std::string& guideId) {
    currSaveInfo.finishedGuideIds.erase(guideId);
    saveRecord();
}

void mgrGuide::resetGuide(const std::string& guideId) {
    std::set<std::string> visited;
    std::string id = guideId;
    // The visited set stops a chain that loops: with A -> B -> A, both are erased and the second A
    // ends the walk. A missing row ends it too.
    while (!id.empty() && visited.insert(id).second) {
        currSaveInfo.finishedGuideIds.erase(id);
        const auto* row = db::get_guide_db(id);
        id = row ? text(row->nextId) : std::string();
    }
    saveRecord();
}

void mgrGuide::resetAllGuideData() {
    currSaveInfo.finishedGuideIds.clear();
    saveRecord();
}

void mgrGuide::completeAllGuide() {
    if (const auto* rows = db::get_guide_db_map()) {
        for (const auto& [id, row] : *rows) currSaveInfo.finishedGuideIds.emplace(id, id);
    } else {
        ManagerLog::missingTable("guide_db");
    }
    saveRecord();
}

void mgrGuide::sendGuideMsg(const std::string& id) { MavEventDispatcher::DispatchEventImm(MSG_GUIDE_EVENT, id); }

// ---- nodes ----

bool mgrGuide::nodeRegistered(const std::string& name) {
    auto it = bindedGuideNode.find(name);
    return it != bindedGuideNode.end() && it->second.registered;
}

bool mgrGuide::nodeAlive(const std::string& name) {
    auto it = bindedGuideNode.find(name);
    return it != bindedGuideNode.end() && it->second.alive();
}

void mgrGuide::registerGuideNode(const std::string& name, ui::Node* node) {
    // Read before the entry is overwritten. Replacing a node that is still alive does not try to
    // resume the step; filling a missing or disposed one does.
    const bool wasMissing = !nodeAlive(name);
    auto& bound = bindedGuideNode[name];
    bound.node = engine::Ref<ui::Node>(node);
    // A null node counts as not registered, the same state unregisterGuideNode leaves.
    bound.registered = node != nullptr;
    if (wasMissing) tryResumeGuide();
}

void mgrGuide::unregisterGuideNode(const std::string& name) { bindedGuideNode[name] = BoundNode{}; }

// ---- steps ----

bool mgrGuide::preconditionsMet(const db_d::guide_db& row, const char* preEventLog) {
    for (const auto& e : list(row.preEventId)) {
        if (!finisedEventIds.count(e)) {
            engine::Log::info(std::string(preEventLog) + e);
            return false;
        }
    }
    for (const auto& g : list(row.preGuideId)) {
        if (!currSaveInfo.finishedGuideIds.count(g)) {
            engine::Log::info("当前引导的前置引导尚未完成:" + g);
            return false;
        }
    }
    // An id of 0 means the step needs no stage guide.
    if (row.preCompletedStageGuideId != 0 && !mgrGame::isCompletedStageGuideId(row.preCompletedStageGuideId)) {
        engine::Log::info("当前引导的前置场景引导尚未完成" + std::to_string(row.preCompletedStageGuideId));
        return false;
    }
    return true;
}

void mgrGuide::startGuide(const std::string& guideId, bool bForce) {
    if (defaultUnlocked()) return;
    engine::Log::info("调用引导:" + guideId);
    // Tested before bForce, so forcing replaces the current step but does not replay a finished
    // one.
    if (isFinished(guideId)) {
        engine::Log::info("引导已完成:" + guideId + ",请勿重复触发!");
        return;
    }
    // Also clears the events seen, so pre-events of the forced step count only if they arrive
    // afterwards.
    if (bForce) endGuide();
    if (isGuiding()) {
        engine::Log::info("正在执行新手引导" + curExecutingGuideId);
        return;
    }
    // A step without a row could never start: it is not made the current one.
    const auto* row = guideRow(guideId);
    if (!row) return;
    // Set before the checks below: a step that fails them stays current, waiting, and blocks other
    // unforced starts.
    curExecutingGuideId = guideId;
    const std::string& bindName = text(row->bindNodeName);
    if (!bindName.empty()) {
        if (!nodeRegistered(bindName)) {
            engine::Log::info("当前引导" + guideId + "所需要的绑定节点尚未注册, 等待...");
            return;
        }
        if (!nodeAlive(bindName)) {
            engine::Log::info("当前引导" + guideId + "所需要的绑定节点已失效, 等待...");
            return;
        }
    }
    if (!preconditionsMet(*row, "当前引导的前置事件尚未完成:")) return;
    createGuide();
}

void mgrGuide::tryResumeGuide() {
    if (bStartGuide || curExecutingGuideId.empty()) return;
    const auto* row = guideRow(curExecutingGuideId);
    if (!row) return;
    const std::string& bindName = text(row->bindNodeName);
    // Only a step with a bind node is resumed here.
    if (bindName.empty()) return;
    if (!nodeAlive(bindName)) {
        engine::Log::info("尝试恢复失败" + curExecutingGuideId + ":" + bindName + "所需要的绑定节点尚未注册");
        return;
    }
    // Drag nodes are checked only on this path; startGuide creates the step without looking at
    // them.
    for (const auto& drag : list(row->dragNodeName)) {
        if (!nodeAlive(drag)) {
            engine::Log::info("尝试恢复失败" + curExecutingGuideId + ":" + drag + "所需要的拖动绑定节点尚未注册");
            return;
        }
    }
    if (!preconditionsMet(*row, "当前引导的前置事件尚未完成")) return;
    createGuide();
}

void mgrGuide::createGuide() {
    if (bStartGuide) return;
    // Set before the start event goes out, so a listener that registers a node cannot create the
    // step a second time through tryResumeGuide.
    bStartGuide = true;
    // Drops events that came before creation. Those sent during the start event below are kept and
    // count towards finishing.
    finisedEventIds.clear();
    // A copy, since endGuide or a new start can change curExecutingGuideId during the dispatch
    // below.
    const std::string id = curExecutingGuideId;
    engine::Log::info("创建新手引导:" + id);
    const auto* row = guideRow(id);
    if (!row) return;
    if (row->pointId != 0) GameStatistics::statisCommonEvent(std::to_string(row->pointId), "0", "0");
    if (!text(row->startGuideEvent).empty()) MavEventDispatcher::DispatchEventImm(*row->startGuideEvent);
    // The start event's listeners may have ended or replaced the step.
    if (curExecutingGuideId != id || !bStartGuide) return;

    PanelGuideContext ctx;
    const std::string& bindName = text(row->bindNodeName);
    if (!bindName.empty() && nodeAlive(bindName)) ctx.target = bindedGuideNode[bindName].node;
    const auto& drags = list(row->dragNodeName);
    if (!drags.empty()) {
        std::vector<engine::Ref<ui::Node>> nodes;
        for (const auto& name : drags) {
            auto it = bindedGuideNode.find(name);
            // A missing drag node adds an empty reference, so positions still match dragNodeName.
            nodes.push_back(it == bindedGuideNode.end() ? engine::Ref<ui::Node>() : it->second.node);
        }
        ctx.dragTargets = std::move(nodes);
    }
    ctx.extraArena = static_cast<float>(row->nodeExtArena);
    ctx.content = text(row->tipContent);
    ctx.widget = {row->tipWidgetX, row->tipWidgetY};
    ctx.type = row->tipStyle;
    ctx.tipDelayTime = static_cast<float>(row->tipDelayTime);
    ctx.bScene = row->bScene;
    ctx.maskType = row->maskType;
    // With neither a target nor a tip no panel opens, yet the step runs and waits for its finish
    // events.
    if (ctx.target || !ctx.content.empty()) {
        engine::Log::info("打开mask弹框:" + id);
        guideMaskDialog = engine::Ref<PanelGuide>(Director::openPanel<PanelGuide>(std::move(ctx)));
    }

    const std::string soundId = text(row->soundId);
    if (row->tipDelayTime > 0)
        Timer::callLater(static_cast<float>(row->tipDelayTime), [soundId] { playGuideSound(soundId); });
    else
        playGuideSound(soundId);
    // Until this is set, onGuideEvent only records events, so a step cannot finish halfway through
    // its creation.
    bWaittingFinishEvent = true;
}

void mgrGuide::closeOverlay() {
    if (PanelGuide* p = guideMaskDialog.get()) p->close();
    guideMaskDialog.reset();
}

// Returns to idle without marking the step finished or starting its successor; onGuideEvent does
// both itself.
void mgrGuide::endGuide() {
    closeOverlay();
    bStartGuide = false;
    bWaittingFinishEvent = false;
    curExecutingGuideId.clear();
    finisedEventIds.clear();
}

void mgrGuide::onGuideEvent(const std::string& eventId) {
    // Recorded even when no step is running, so it can satisfy a later step's preEventId. It does
    // not itself resume a waiting step.
    finisedEventIds.emplace(eventId, eventId);
    if (!bWaittingFinishEvent || curExecutingGuideId.empty()) return;
    const std::string id = curExecutingGuideId;
    const auto* row = guideRow(id);
    if (!row) {
        endGuide();
        return;
    }
    // With finish events a and b, a alone returns here and b then completes the step, in either
    // order. With an empty list the next event, whatever its id, completes it.
    for (const auto& e : list(row->finishEventId)) {
        if (!finisedEventIds.count(e)) {
            engine::Log::info("尝试完成引导:" + id + "事件" + e + "尚未完成!");
            return;
        }
    }
    // Goes first so that listeners of the complete event find no current step and may start one.
    // If they do, the unforced start of nextId below is refused.
    endGuide();
    if (row->bSave) markGuideFinished(id);
    if (!text(row->completeGuideEvent).empty()) MavEventDispatcher::DispatchEventImm(*row->completeGuideEvent);
    if (!text(row->nextId).empty()) startGuide(*row->nextId, false);
}
