#pragma once
// The interface tutorial: chains of guide_db steps. A step asked for with startGuide
// becomes the current one at once; it is created (its overlay PanelGuide opened when it
// has a highlight node or a tip) only when its bind node is registered and alive, its
// pre-events were seen, its pre-steps are finished and its pre-stage-guide is completed;
// otherwise it waits, and only tryResumeGuide (called when a node is registered), endGuide
// or a forced start move it on. A created step finishes once every finishEventId has been
// seen after its creation ("MSG_GUIDE_EVENT" carries a guide event id as its text
// payload), is remembered when bSave, and starts its nextId.
//
// Finished ids persist under "mgrGuide"; the current step and the events seen do not.
// With db::tez_db::b_defaultUnlock equal to 1 every guide counts as finished.
#include <cstdint>
#include <map>
#include <string>

#include "framework/config/db_d.h"
#include "game/state/ManagerBase.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Node.h"

class PanelGuide;

class mgrGuide : public ManagerBase<mgrGuide> {
public:
    static constexpr const char* RECORD_KEY = "mgrGuide";
    static constexpr const char* MSG_GUIDE_EVENT = "MSG_GUIDE_EVENT";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        std::map<std::string, std::string> finishedGuideIds;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    // A registered node; `registered` tells a disposed node (reads null) from none.
    struct BoundNode {
        engine::Ref<ui::Node> node;
        bool registered = false;
        bool alive() const { return registered && node && !node->isDisposed(); }
    };

    // The step running or waiting to start; empty when none.
    static inline std::string curExecutingGuideId;
    static inline bool bStartGuide = false;
    static inline std::map<std::string, BoundNode> bindedGuideNode;
    static inline std::map<std::string, std::string> finisedEventIds;
    static inline std::string lastGuideId;
    static inline engine::Ref<PanelGuide> guideMaskDialog;
    static inline bool bWaittingFinishEvent = false;

    static void startGuide(const std::string& guideId, bool bForce);
    static void endGuide();
    // "MSG_GUIDE_EVENT" at once with the id.
    static void sendGuideMsg(const std::string& id);
    static bool isFinished(const std::string& guideId);
    static bool isGuiding() { return !curExecutingGuideId.empty(); }
    static bool isAllGuideFinished() { return true; }
    static void registerGuideNode(const std::string& name, ui::Node* node);
    static void unregisterGuideNode(const std::string& name);
    static void tryResumeGuide();
    static void markGuideFinished(const std::string& guideId);
    static void markGuideUnfinished(const std::string& guideId);
    // Forgets the step and every step reached from it through nextId.
    static void resetGuide(const std::string& guideId);
    static void resetAllGuideData();
    static void completeAllGuide();

    static void resetStatics();

protected:
    void onManagerStart() override;

private:
    static void createGuide();
    static void onGuideEvent(const std::string& eventId);
    static bool nodeAlive(const std::string& name);
    static bool nodeRegistered(const std::string& name);
    // The checks of steps 8 to 10 of a start; false (logged) when one fails.
    static bool preconditionsMet(const db_d::guide_db& row, const char* preEventLog);
    static void closeOverlay();
};

inline mgrGuide::SaveInfo mgrGuide::currSaveInfo;
