/*
 * Pins down how a TaskManager job loads its resources, then runs its steps one by one, and what it
 * reports on the way. Progress is the finished weight over the total, where a resource counts 1
 * and a step counts its own weight; a value goes out when a step starts and 1 when the job ends
 * well. A recorder attached before loadAll collects these values and the final result, while
 * hand-completed steps let a test stop between two steps and move time on with frames.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/res/ResFixture.h"
#include "framework/task/TaskManager.h"

using colony::test::ResWorld;
using colony::test::World;

namespace {

// A job with recorders for its progress values and its result.
struct Recorder {
    std::vector<float> progress;
    std::vector<bool> results;
    // The callbacks capture this, so the recorder has to stay where it is and outlive the job's
    // last report.
    void attach(const TaskManager::Ptr& t) {
        t->setLoadingCallback([this](bool r) { results.push_back(r); }, [this](float p) { progress.push_back(p); });
    }
};

// A step that records its start and keeps its done callback for the test to call.
struct ManualStep {
    ManualStep(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    std::vector<std::string>* log;
    std::string name;
    SuccessCallback done;
    // The job reaches this step through the captured this, so the step must not move or go away
    // before the job has started it. done stays empty until then.
    void add(const TaskManager::Ptr& t, int weight) {
        t->addCall(
            [this](SuccessCallback d) {
                log->push_back(name);
                done = std::move(d);
            },
            weight);
    }
};

}  // namespace

TEST_F(World, JobWithNothingCompletesInsideLoadAllAndSecondLoadAllDoesNothing) {
    auto job = TaskManager::create();
    Recorder rec;
    rec.attach(job);
    EXPECT_TRUE(job->isEmpty());
    // With no resources and no steps there is nothing to wait for, so the end is reached within
    // this call, before a frame runs.
    job->loadAll();
    EXPECT_EQ(rec.progress, std::vector<float>{1.0f});
    EXPECT_EQ(rec.results, std::vector<bool>{true});
    EXPECT_TRUE(job->isLoaded);
    EXPECT_TRUE(job->destroyed);
    job->loadAll();
    frames(3);
    EXPECT_EQ(rec.results.size(), 1u);
}

TEST_F(World, StepsRunOneAfterAnotherEachAfterTheDelayWhateverTheyReport) {
    auto job = TaskManager::create("boot", false);
    EXPECT_EQ(job->taskName, "(boot)");
    Recorder rec;
    rec.attach(job);
    std::vector<std::string> started;
    ManualStep a{&started, "a"}, b{&started, "b"}, c{&started, "c"};
    a.add(job, 1);
    b.add(job, 0);
    c.add(job, 3);
    job->loadAll();
    // Step 0 starts inside loadAll.
    ASSERT_EQ(started, std::vector<std::string>{"a"});
    a.done(false);
    a.done(true);  // a second report is ignored
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "done called again"));
    frames(1, 0.01f);
    EXPECT_EQ(started.size(), 1u) << "the next step waits 0.016 s";
    frames(1, 0.01f);
    ASSERT_EQ(started, (std::vector<std::string>{"a", "b"}));
    b.done(true);
    frames(2);
    ASSERT_EQ(started.size(), 3u);
    EXPECT_TRUE(rec.results.empty());
    // A false report ends the step just as a true one does, so the job still ends with true; an
    // exception is what makes it fail.
    c.done(false);
    frames(2);
    EXPECT_EQ(rec.results, std::vector<bool>{true});
    // The total weight is 1 + 0 + 3 = 4, so the starts report 0/4, 1/4 and 1/4: b adds nothing to
    // the progress yet still takes its turn.
    EXPECT_EQ(rec.progress, (std::vector<float>{0.0f, 0.25f, 0.25f, 1.0f}));
    EXPECT_EQ(job->totalCallWeight(), 0) << "disposed";
}

TEST_F(World, ThrowingStepEndsTheJobWithFalseAndLaterStepsNeverStart) {
    auto job = TaskManager::create("x");
    Recorder rec;
    rec.attach(job);
    bool laterStarted = false;
    // The throw happens inside loadAll, since step 0 starts there. The job catches it, so it does
    // not reach the caller.
    job->addCall([](SuccessCallback) { throw std::runtime_error("boom"); });
    job->addCall([&](SuccessCallback d) {
        laterStarted = true;
        d(true);
    });
    job->loadAll();
    frames(5);
    EXPECT_EQ(rec.results, std::vector<bool>{false});
    EXPECT_FALSE(laterStarted);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "TaskManager(x)._processCalls index:0 err:boom"));
}

TEST_F(World, ThrowingCompletionIsLoggedAndTheJobIsDisposed) {
    auto job = TaskManager::create();
    job->setLoadingCallback([](bool) { throw std::runtime_error("bad"); });
    job->addCall([](SuccessCallback d) { d(true); });
    job->loadAll();
    frames(2);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "TaskManager.onComplete[True], err:bad"));
    EXPECT_TRUE(job->destroyed);
}

TEST_F(World, DisposedJobIgnoresItsPendingStep) {
    auto job = TaskManager::create();
    Recorder rec;
    rec.attach(job);
    int second = 0;
    job->addCall([](SuccessCallback d) { d(true); });
    job->addCall([&](SuccessCallback) { ++second; });
    job->loadAll();
    // The first step has already reported, so the second is waiting out its delay. Disposing now
    // drops it, and the job ends without giving a result.
    job->dispose();
    frames(3);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(rec.results.empty());
}

TEST_F(World, ZeroWeightJobReportsProgressOne) {
    auto job = TaskManager::create();
    Recorder rec;
    rec.attach(job);
    job->addCall([](SuccessCallback d) { d(true); }, 0);
    job->loadAll();
    frames(2);
    // With a total weight of 0 there is no fraction to form, so the step's start reports 1 and the
    // end reports it again.
    EXPECT_EQ(rec.progress, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(rec.results, std::vector<bool>{true});
}

TEST_F(World, ChildJobReportsAsPartOfTheParentsCurrentStep) {
    auto parent = TaskManager::create();
    Recorder rec;
    rec.attach(parent);
    TaskManager::Ptr child;
    SuccessCallback childDone;
    parent->addCall([](SuccessCallback d) { d(true); }, 1);
    parent->addCall(
        [&](SuccessCallback d) {
            child = TaskManager::create();
            child->setParent(parent);
            child->addCall([&](SuccessCallback cd) { childDone = cd; }, 1);
            child->addCall([](SuccessCallback cd) { cd(true); }, 1);
            // The child's result completes the parent's step; without this link the parent would
            // stay in that step.
            child->setLoadingCallback(d);
            child->loadAll();
        },
        2);
    parent->loadAll();
    frames(2);
    // Parent D = 3; step 1 starts at 1/3; the child's 0 and 0.5 give 1/3 and 2/3.
    ASSERT_TRUE(childDone);
    childDone(true);
    frames(4);
    ASSERT_EQ(rec.results, std::vector<bool>{true});
    // A child progress c maps to 1/3 + c * 2/3, as the step holding it weighs 2 of 3. The child's
    // end therefore gives the first 1.0, and the parent's own end gives the second.
    std::vector<float> expected{0.0f, 1.0f / 3, 1.0f / 3, 2.0f / 3, 1.0f, 1.0f};
    ASSERT_EQ(rec.progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(rec.progress[i], expected[i]) << i;
    child->setParent(parent);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "TaskManager.setParent: parent already exists."));
}

TEST_F(World, LoggingJobWritesItsLines) {
    auto job = TaskManager::create("t", true);
    job->addCall([](SuccessCallback d) { d(true); });
    job->loadAll();
    frames(2);
    EXPECT_TRUE(log->contains("TaskManager(t)开始执行call!"));
    EXPECT_TRUE(log->contains("TaskManager(t) 加载进度: [1.00]"));
}

namespace {
class TaskRes : public ResWorld {
protected:
    static std::string prefab(int i) { return "Assets/Game/res/prefab/p" + std::to_string(i) + ".prefab"; }
    void SetUp() override {
        ResWorld::SetUp();
        for (int i = 0; i < 9; ++i) packer.addFile(prefab(i), R"({"name":"p)" + std::to_string(i) + R"("})");
        pack();
        startManager();
    }
};
}  // namespace

TEST_F(TaskRes, NineResourcesThenWeightedStepsReportTheWorkedExample) {
    auto job = TaskManager::create();
    Recorder rec;
    rec.attach(job);
    for (int i = 0; i < 9; ++i) job->addPrefab(prefab(i));
    std::vector<std::string> started;
    ManualStep s[4] = {{&started, "s0"}, {&started, "s1"}, {&started, "s2"}, {&started, "s3"}};  // NOLINT
    int weights[4] = {1, 1, 5, 1};
    for (int i = 0; i < 4; ++i) s[i].add(job, weights[i]);
    EXPECT_EQ(job->resCount(), 9);
    EXPECT_EQ(job->totalCallWeight(), 8);
    job->loadAll();
    EXPECT_TRUE(started.empty()) << "steps wait for the resources";
    ASSERT_TRUE(until([&] { return !started.empty(); }));
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(started.size(), static_cast<size_t>(i + 1));
        s[i].done(i != 1);  // a false report does not stop the job
        // After the last step no further start can come, so that wait ends through the recorded
        // result.
        ASSERT_TRUE(until([&] { return started.size() > static_cast<size_t>(i + 1) || !rec.results.empty(); }));
    }
    ASSERT_EQ(rec.results, std::vector<bool>{true});
    // The nine resource values, then the four step starts and the end.
    ASSERT_EQ(rec.progress.size(), 14u);
    // The denominator is 9 resources plus 8 of step weight, which makes 17; each loaded resource
    // adds 1/17.
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(rec.progress[static_cast<size_t>(i)], (i + 1) / 17.0f);
    // The steps begin at 9, and the weights 1, 1 and 5 lead to 10, 11 and 16 of 17. The last
    // weight of 1 is covered by the value sent at the end.
    std::vector<float> tail{9 / 17.0f, 10 / 17.0f, 11 / 17.0f, 16 / 17.0f, 1.0f};
    for (size_t i = 0; i < tail.size(); ++i) EXPECT_FLOAT_EQ(rec.progress[9 + i], tail[i]);
}

TEST_F(TaskRes, IgnoredResourcesDoNotChangeTheWeight) {
    bool cached = false;
    // Loading p0 beforehand puts it in the cache, so the job has nothing to fetch for it and does
    // not count it.
    ResLoader::loadRes<engine::PrefabAsset>(prefab(0), [&](std::shared_ptr<engine::PrefabAsset>) { cached = true; });
    ASSERT_TRUE(until([&] { return cached; }));
    auto job = TaskManager::create();
    job->addPrefab(prefab(0));  // cached
    job->addPrefab("");         // empty
    job->addPrefab(prefab(1));
    job->loadAll();
    job->addPrefab(prefab(2));  // after loadAll
    EXPECT_EQ(job->resCount(), 1);
    EXPECT_EQ(job->leftLoadItemCount, 1);
}
