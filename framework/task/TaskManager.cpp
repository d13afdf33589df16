/*
 * Runs a job in two phases. loadAll fires the stored loads and onResLoaded counts their answers
 * down; the last answer starts _processCalls, which runs one step, waits for its done callback and
 * comes back through nextStep. Progress passes through fraction and onProgress to the job's own
 * callback and then to its parent. complete ends the job and disposes it, and the callbacks that
 * arrive later test destroyed before they touch the emptied lists.
 */
#include "framework/task/TaskManager.h"

#include <exception>

#include "framework/core/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/TimerService.h"

TaskManager::Ptr TaskManager::create(const std::string& taskName, bool bLog) {
    auto t = std::make_shared<TaskManager>(Key{});
    // The brackets are stored with the name, so a log reads "TaskManager(x)" for the name x and
    // plain "TaskManager" for an empty one.
    if (!taskName.empty()) t->taskName = "(" + taskName + ")";
    t->bLog = bLog;
    return t;
}

void TaskManager::logAdd(const std::string& url) const {
    if (bLog) engine::Log::info(Format::format("TaskManager{0} add:{1}", taskName, url));
}

void TaskManager::addCall(std::function<void(SuccessCallback)> fuc, int32_t weight) {
    calls.push_back(CallItem{std::move(fuc), weight});
}

void TaskManager::addKevPackage(const std::string& resKey) {
    addCall([resKey](SuccessCallback done) { ResLoader::loadKezPackageAsync(resKey, done); }, 1);
}

void TaskManager::addScene(const std::string& url) {
    addCall(
        [url](SuccessCallback done) {
            ResLoader::preLoadSceneAsync(url, [done] {
                if (done) done(true);
            });
        },
        1);
}

// Unlike addPrefab, this loads in its turn among the steps and does not look in the cache first.
void TaskManager::addPrefabCall(const std::string& url) {
    addCall(
        [url](SuccessCallback done) {
            ResLoader::preLoadAssets<engine::PrefabAsset>(url, [done] {
                if (done) done(true);
            });
        },
        1);
}

// Reports true whatever asset arrives. The weight of 5 gives it a larger share of the bar: after
// one step of weight 1 and no resources, it covers 1/6 to 1.
void TaskManager::addPreDownload(const std::string& url) {
    addCall(
        [url](SuccessCallback done) {
            ResLoader::preDownload(url, [done](engine::AssetPtr) {
                if (done) done(true);
            });
        },
        5);
}

void TaskManager::setLoadingCallback(SuccessCallback complete, ProgressCallback progress) {
    completeCallback = std::move(complete);
    progressCallback = std::move(progress);
}

void TaskManager::setParent(Ptr loader) {
    if (parent) engine::Log::warning(Format::format("TaskManager{0}.setParent: parent already exists.", taskName));
    parent = std::move(loader);
}

int32_t TaskManager::totalCallWeight() const {
    int32_t sum = 0;
    for (const auto& c : calls) sum += c.weight;
    return sum;
}

float TaskManager::fraction(double done) const {
    double d = static_cast<double>(resCount()) + totalCallWeight();
    // An empty job has nothing to divide by. Otherwise, two resources and steps of weight 1 and 5
    // give d = 8, so the loaded resources alone stand for 0.25.
    if (d == 0) return 1.0f;
    return static_cast<float>(done / d);
}

void TaskManager::loadAll() {
    if (isLoading) return;
    isLoading = true;
    resStartTime = engine::Time::time();
    if (urls.empty()) {
        onResLoadComplete(true);
        return;
    }
    // Loads answering inside the call must not change the list being walked.
    auto actions = urls;
    // Loads that answer inside the call can carry the job to its end and drop the last outside
    // reference, so it is held until the loop is left.
    auto keep = shared_from_this();
    for (auto& a : actions) {
        if (destroyed) return;
        a();
    }
}

void TaskManager::onResLoaded() {
    if (destroyed || leftLoadItemCount <= 0) return;
    --leftLoadItemCount;
    onProgress(fraction(resCount() - leftLoadItemCount));
    if (leftLoadItemCount == 0) onResLoadComplete(true);
}

void TaskManager::onResLoadComplete(bool result) {
    if (bLog) {
        engine::Log::info(Format::format("TaskManager{0} 资源加载结束:{1}，耗时：{2:0.00}", taskName, result,
                                         engine::Time::time() - resStartTime));
        engine::Log::info("TaskManager" + taskName + "开始执行call!");
    }
    callStartTime = engine::Time::time();
    _processCalls(0);
}

void TaskManager::_processCalls(int32_t index) {
    if (destroyed) return;
    curCallIndex = index;
    if (index >= static_cast<int32_t>(calls.size())) {
        onProgress(1.0f);
        complete(true);
        return;
    }
    double before = resCount();
    for (int32_t i = 0; i < index; ++i) before += calls[static_cast<size_t>(i)].weight;
    onProgress(fraction(before));
    // The progress callback may have disposed the job, and calls would then be empty at the index
    // used below.
    if (destroyed) return;
    auto keep = shared_from_this();
    // Shared, because copies of done must all see the same flag.
    auto fired = std::make_shared<bool>(false);
    SuccessCallback done = [self = keep, fired, index](bool) {
        if (*fired) {
            engine::Log::warning(
                Format::format("TaskManager{0}._processCalls index:{1} done called again", self->taskName, index));
            return;
        }
        *fired = true;
        self->nextStep(index);
    };
    // Copied out, since the step may add to calls or dispose the job while its own function is
    // still running.
    auto fuc = calls[static_cast<size_t>(index)].fuc;
    try {
        if (fuc) fuc(done);
    } catch (const std::exception& e) {
        engine::Log::error(Format::format("TaskManager{0}._processCalls index:{1} err:{2}", taskName, index, e.what()));
        // If the step had already called done before it threw, the timer queued by nextStep finds
        // the job disposed and does nothing.
        if (!destroyed) complete(false);
    }
}

void TaskManager::nextStep(int32_t index) {
    if (destroyed) return;
    auto self = shared_from_this();
    // Going through the timer also keeps a row of steps that finish at once from nesting ever
    // deeper on the stack.
    ui::Timers::inst().add(kStepDelay, 1, [self, index] { self->_processCalls(index + 1); });
}

void TaskManager::onProgress(float value) {
    if (progressCallback) progressCallback(value);
    if (parent) parent->onChildProgress(value);
    if (bLog) engine::Log::info(Format::format("TaskManager{0} 加载进度: [{1:0.00}]", taskName, value));
}

void TaskManager::onChildProgress(float p) {
    if (destroyed || curCallIndex < 0 || curCallIndex >= static_cast<int32_t>(calls.size())) return;
    double before = resCount();
    for (int32_t i = 0; i < curCallIndex; ++i) before += calls[static_cast<size_t>(i)].weight;
    // With two resources, steps of weight 1 and 5, and the second one running, a child at 0.5
    // gives (2 + 1 + 2.5) / 8 = 0.6875.
    before += calls[static_cast<size_t>(curCallIndex)].weight * static_cast<double>(p);
    onProgress(fraction(before));
}

void TaskManager::complete(bool result) {
    isLoaded = true;
    auto keep = shared_from_this();
    // Called through a copy, because the callback may dispose the job and so empty
    // completeCallback. An exception is logged, and the job is still disposed.
    if (auto cb = completeCallback) {
        try {
            cb(result);
        } catch (const std::exception& e) {
            engine::Log::error(Format::format("TaskManager{0}.onComplete[{1}], err:{2}", taskName, result, e.what()));
        }
    }
    dispose();
}

// Clearing the lists and callbacks also releases whatever they captured. A second call changes
// nothing.
void TaskManager::dispose() {
    destroyed = true;
    urls.clear();
    calls.clear();
    completeCallback = nullptr;
    progressCallback = nullptr;
}
