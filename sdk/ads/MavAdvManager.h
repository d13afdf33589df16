#pragma once
// The in-process SDK's advertisement slot manager: builds the slots, schemes and
// templates of the remote list "o_sdk_adv_show_list" over the advertisement object
// classes of the loaded modules (again on every remote-configuration change), and runs
// the game's requests: slot -> scheme -> template -> advertisement object, one request
// per requested id at a time. Each request calls back exactly once, when it succeeds
// (its reward) or fails; it stays in progress until its close or failure.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvAD.h"
#include "sdk/ads/MavAdvBase.h"
#include "sdk/ads/MavAdvEnum.h"
#include "sdk/ads/MavAdvItem.h"
#include "sdk/ads/MavAdvObjectBase.h"
#include "sdk/ads/MavAdvSlot.h"
#include "sdk/ads/MavAdvTemplate.h"
#include "sdk/core/MavEvent.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavSingleton.h"

class MavTimer;

class MavAdvManager : public MavSingleton<MavAdvManager> {
public:
    static inline const std::string TAG = "Base/trimAd/MavAdvManager";
    static inline const std::string SHOW_LIST_KEY = "o_sdk_adv_show_list";

    using Callback = std::function<void(MavAdvItem&)>;

    // A request in progress.
    struct PlayingAD {
        std::shared_ptr<MavAdvAD> ad;
        std::shared_ptr<MavAdvItem> item;
        Callback callback;
        bool calledBack = false;
        std::shared_ptr<MavTimer> timeout;
    };

    MavAdvManager();

    // Once every module has loaded: the module classes, then the remote list.
    static void startWork();
    static bool started() { return started_; }
    // `callback` gets the request once it succeeded or failed.
    static void openAdv(const std::string& advId, const MavJson& advData, Callback callback);
    static void closeAdv(const std::string& advId, bool isUserClose);
    static void clickAdv(const std::string& advId);

    // The launch cool-down: true once more milliseconds than the type's launch cool-down
    // have passed since the manager was made.
    static bool isAllowPlay(MavAdvEnum::AdvType type);
    // One count of a template and of its advertisement type, for each period t, d, w, m, y.
    static void updateExp(const std::string& templateId, MavAdvEnum::AdvType type, MavAdvEnum::CountExp count);

    // The module instances of the loaded modules' advertisement classes, and their
    // object classes by name.
    void creatAdvBase();
    // Rebuilds the caches and the counter keys from "o_sdk_adv_show_list".
    void tezDidChange();
    void updateAdv(const MavJson& templates, const MavJson& advSlots);
    void updateAdvExpKey();
    void openAdvForAdvId(const std::string& advId, const MavJson& advData, Callback callback);

    // The factory of the templates: the module's one object for (class, arg), made and
    // bound when missing; null (with a warning) for an unknown class name.
    std::shared_ptr<MavAdvObjectBase> createAdvObject(const std::string& moduleName, const std::string& arg,
                                                      int loadType);
    // The lookup of the schemes.
    std::shared_ptr<MavAdvTemplate> findTemplate(const std::string& templateId) const;

    // Milliseconds on the frame clock (real time, never going back) when the manager was made.
    int64_t initTime = 0;
    static int64_t nowMs();

    // class full name -> the module instance owning its objects
    std::map<std::string, std::shared_ptr<MavAdvBase>> advObjectTypeToAdvBaseCache;
    // class name (a template's "moduleName") -> the class
    std::map<std::string, MavAdvObjectClass> allAdvObjectTypeCache;
    std::map<std::string, std::shared_ptr<MavAdvTemplate>> advTemplateCache;
    // by slot id and by each sub id
    std::map<std::string, std::shared_ptr<MavAdvSlot>> advSlotCache;
    // by requested id
    std::map<std::string, std::shared_ptr<PlayingAD>> playingADCache;

    static void reset() { started_ = false; }

protected:
    void Init() override;

private:
    // Takes the request out of the playing list (when it is still there), calls back
    // unless it did, and destroys its delegates.
    void finish(const std::string& advId, const std::shared_ptr<PlayingAD>& playing);
    void callBack(PlayingAD& playing);

    std::shared_ptr<MavEvent::MavEventCallBack> tezListener_;
    static inline bool started_ = false;
};
