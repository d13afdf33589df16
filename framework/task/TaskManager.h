#pragma once
// One loading job: resources that all load at once, then weighted steps run one after
// another, with one progress value (0..1) and one completion callback. Used once: after
// completing (either result) the job disposes itself.
//
// Progress: with D = resCount + totalCallWeight, each resource that reports gives
// (resCount - left) / D; step i starts at (resCount + weights of steps 0..i-1) / D; the
// end gives 1. A job whose D is 0 reports 1. A child job (setParent) passes its progress p
// to the parent, which reports its current step as started plus weight x p.
//
// Steps: step 0 starts inside the call that finishes the resources (inside loadAll when
// there are none). A step reports through its done callback, once (a second call is
// logged and ignored), whatever its result; the next step starts 0.016 s of real time
// later on the UI timer service. A step that throws ends the job with false.
//
// Jobs are shared objects: pending loads, a step's done callback and the step timers keep
// the job alive (nobody else needs to), and a disposed job ignores them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/res/ResLoader.h"
#include "platform/engine/Asset.h"

using SuccessCallback = std::function<void(bool)>;
using EmptyCallback = std::function<void()>;

struct CallItem {
    std::function<void(SuccessCallback)> fuc;
    int32_t weight = 1;
};

class TaskManager : public std::enable_shared_from_this<TaskManager> {
public:
    using Ptr = std::shared_ptr<TaskManager>;
    using ProgressCallback = std::function<void(float)>;

    static constexpr float kStepDelay = 0.016f;

    // The constructor (taskName, bLog).
    static Ptr create(const std::string& taskName = {}, bool bLog = false);

    // A resource of asset type T. Ignored for an empty url, once loading, or when the
    // resource loader already caches the url.
    template <class T>
    void addRes(const std::string& url) {
        if (url.empty() || isLoading || ResLoader::isCached<T>(url)) return;
        logAdd(url);
        urls.push_back([this, url] {
            ResLoader::preLoadAssets<T>(url, [self = shared_from_this()] { self->onResLoaded(); });
        });
        ++leftLoadItemCount;
    }
    void addPrefab(const std::string& url) { addRes<engine::PrefabAsset>(url); }
    void addText(const std::string& url) { addRes<engine::TextAsset>(url); }
    // Materials load as whatever asset the name holds.
    void addMaterail(const std::string& url) { addRes<engine::Asset>(url); }

    void addCall(std::function<void(SuccessCallback)> fuc, int32_t weight = 1);
    // Ready-made steps.
    void addKevPackage(const std::string& resKey);
    void addScene(const std::string& url);
    void addPrefabCall(const std::string& url);
    void addPreDownload(const std::string& url);

    void setLoadingCallback(SuccessCallback complete, ProgressCallback progress = {});
    void setParent(Ptr loader);
    void loadAll();

    int32_t resCount() const { return static_cast<int32_t>(urls.size()); }
    int32_t totalCallWeight() const;
    bool isEmpty() const { return urls.empty(); }
    void clearDuplicateRes() {}
    void classifyRes() {}
    void dispose();

    bool destroyed = false;
    bool isLoaded = false;
    bool isLoading = false;
    std::string taskName;
    bool bLog = false;
    std::vector<std::function<void()>> urls;
    std::vector<CallItem> calls;
    int32_t leftLoadItemCount = 0;
    int32_t curCallIndex = 0;
    double resStartTime = 0;
    double callStartTime = 0;
    Ptr parent;
    ProgressCallback progressCallback;
    SuccessCallback completeCallback;

private:
    struct Key {};

public:
    explicit TaskManager(Key) {}

private:
    void logAdd(const std::string& url) const;
    void onResLoaded();
    void onResLoadComplete(bool result);
    void _processCalls(int32_t index);
    void nextStep(int32_t index);
    void onProgress(float value);
    // A child job's progress for the current step.
    void onChildProgress(float p);
    void complete(bool result);
    float fraction(double done) const;
};

using TaskManagerPtr = TaskManager::Ptr;
