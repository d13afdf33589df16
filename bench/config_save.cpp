// Start-up costs of the data files: reading and deriving a 5 MB configuration (beside a
// bare nlohmann/json parse of the same bytes, whose ratio to our load is what we track, and
// the same load through the nlohmann/json reading),
// and encoding and writing a 200 KB save record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "framework/config/CfgLoader.h"
#include "framework/config/DbRead.h"
#include "framework/config/db.h"
#include "framework/save/FileRecord.h"
#include "platform/engine/Application.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/StaticReset.h"
#include "sdk/core/MavModuleDemo.h"
#include "sdk/core/MavSdkMiddleware.h"
#include "sdk/core/MavStorageManager.h"

namespace {

using engine::Json;

// A configuration of about `bytes` bytes in the file's shape: every table kind, with many
// buildings, skins, roles, guides, research entries and ad points.
std::string makeConfig(size_t bytes) {
    Json root = Json::object();
    for (const char* t : {"adv_db", "ad_banner_int_ui_db", "auto_increase_db", "building_level_db", "catch_doll_db",
                          "diamond_tree_db", "exchange_manager_shop_db", "food_db", "guide_db", "hub_func_open_db",
                          "invite_reward_db", "item_box_db", "item_db", "jump_point_event_db", "line_car_carry_db",
                          "lottery_db", "main_role_property_level_db", "pay_db", "quest_template_db",
                          "quest_type_db", "research_type_db", "role_talk_db", "role_type_level_db",
                          "scene_rep_unlock_map_db", "shop_db", "sign_db", "sound_db", "stage_db", "stage_level_db",
                          "sub_tez", "switch_db", "timber_score_exchange_db", "town_building_db",
                          "ui_statis_button_db", "ui_statis_duration_db"})
        root[t] = Json::object();
    root["item_add_sub_statis_db"] = Json::array();
    root["grandfather_guide_talk_db"] = Json::object();
    root["view_method_call_point_event_db"] = Json::object();
    for (auto* t : {"adv_banner_int_db", "building_db", "cherry_dress_shape_db", "role_db", "stage_guide_db",
                    "research_template_db"})
        root[t] = Json::object();
    size_t size = 0;
    auto add = [&](const char* table, const std::string& key, Json row) {
        size += key.size() + row.dump().size() + 8;
        root[table][key] = std::move(row);
    };
    for (int i = 0; size < bytes; ++i) {
        {
            std::string id = std::to_string(100000 + i);
            add("building_db", id, {{"id", id}, {"prefab", "Assets/Game/res/prefab/building/b" + id + ".prefab"},
                                       {"buildingType", 24}, {"mapNo", 0}, {"preUnlockBuildingIdArr", {8001, 8002}},
                                       {"incubateAntId", 2201}, {"incubateAntTimeArr", {60, 120, 240}},
                                       {"costMoney", 30}, {"nameIcon", "ui://main/name_" + id},
                                       {"unlockGuideTip", "挖开房间"}, {"bArrowGuide", true}, {"buildCostTime", 10}});
            add("cherry_dress_shape_db", "5" + id, {{"id", "5" + id}, {"type", 3}, {"name", "皮肤" + id},
                                                       {"icon", "ui://skin/icon_" + id}, {"carryCountAdd", 2},
                                                       {"speedRatioAdd", 10}, {"playerRunName", "run"}});
            add("role_db", id, {{"id", id}, {"roleType", 5}, {"name", "甲虫"}, {"propertyRatio", 1.5},
                                   {"deadFoodCount", 3}, {"dissectionPercent", 100.0},
                                   {"prefab", "Assets/Game/res/prefab/role/r" + id + ".prefab"}});
            add("stage_guide_db", id, {{"id", id}, {"nextId", std::to_string(100001 + i)}, {"bMainGuide", true},
                                          {"completeUnlockBuildingIdArr", {8001}},
                                          {"completeDropedFoodIdCount", {7001, 3}}, {"wordTipStr", "搬运土块"},
                                          {"arrowOffsetY", 1.0}});
            add("research_template_db", id, {{"id", id}, {"layerIndex", i % 3}, {"type", 1 + i % 17},
                                                {"typeResearchLevel", 1}, {"levelCount", 3},
                                                {"showName", "研究"}, {"typeValue", 10}, {"cost", 5}});
            add("adv_banner_int_db", "ad_" + id, {{"advName", "ad_" + id}, {"advType", "video"},
                                                     {"defaultRate", 100}, {"tezKey", "ad_video_ratios"},
                                                     {"tezIndex", i % 24}, {"pauseSound", true}, {"desc", "广告"}});
        }
    }
    return root.dump();
}

const std::string& configText() {
    static const std::string text = makeConfig(5u << 20);
    return text;
}

// Median milliseconds of a bare parse of the bytes, measured in the running benchmark.
double rawParseMs(const std::string& text) {
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        auto doc = Json::parse(text);
        benchmark::DoNotOptimize(doc);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void BM_RawJsonParseOfConfig(benchmark::State& state) {
    const std::string& text = configText();
    for (auto _ : state) {
        auto doc = Json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetLabel("nlohmann/json parse only");
}
BENCHMARK(BM_RawJsonParseOfConfig)->Unit(benchmark::kMillisecond);

void BM_LoadAndDeriveConfig(benchmark::State& state) {
    engine::Log::setConsole(false);
    const std::string& text = configText();
    const double rawMs = rawParseMs(text);
    double loadMs = 0;
    for (auto _ : state) {
        // The game loads once, with no tables in memory: the previous run's go untimed.
        state.PauseTiming();
        db::_allDbs.reset();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        bool ok = CfgLoader::initCfg(text);
        loadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(db::get_item_db("100000"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["items"] = static_cast<double>(db::get_item_db_map()->size());
    state.counters["raw_parse_ms"] = rawMs;
    state.counters["load_per_raw"] = loadMs / static_cast<double>(state.iterations()) / rawMs;
    CfgLoader::reset();
}
BENCHMARK(BM_LoadAndDeriveConfig)->Unit(benchmark::kMillisecond);

// The same load through the nlohmann/json reading (the reader of files the direct one hands
// back), for comparison in the same run.
void BM_LoadAndDeriveConfigThroughJson(benchmark::State& state) {
    engine::Log::setConsole(false);
    const std::string& text = configText();
    for (auto _ : state) {
        state.PauseTiming();
        db::_allDbs.reset();
        state.ResumeTiming();
        db::_allDbs = db::read::parseWithJson(text);
        CfgLoader::processCfg();
        benchmark::DoNotOptimize(db::get_item_db("100000"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    CfgLoader::reset();
}
BENCHMARK(BM_LoadAndDeriveConfigThroughJson)->Unit(benchmark::kMillisecond);

// A record of thirty-five owners with JSON texts of their state, about 200 KB in all, in a
// fresh folder. Returns the folder.
std::filesystem::path makeSaveRecord() {
    engine::Log::setConsole(false);
    auto dir = std::filesystem::temp_directory_path() / "colony-bench-save";
    std::filesystem::create_directories(dir);
    engine::Application::setPersistentDataPath(dir.string());
    FileRecord::RECORD_DATA_FILE = FileRecord::RECORD_FILE_NAME;
    FileRecord::record = FileRecord::Record{{"__age__", "0"}, {"__version__", "1"}, {"__files__", ""}};
    for (int k = 0; k < 35; ++k) {
        Json state = Json::object();
        for (int i = 0; i < 110; ++i) state["building_" + std::to_string(i)] = {{"level", i}, {"time", 1700000000000LL + i}};
        (*FileRecord::record)["mgr" + std::to_string(k)] = state.dump();
    }
    return dir;
}

void BM_EncodeSaveRecord(benchmark::State& state) {
    auto dir = makeSaveRecord();
    size_t bytes = FileRecord::encodeRecord().size();
    for (auto _ : state) benchmark::DoNotOptimize(FileRecord::encodeRecord());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    FileRecord::reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EncodeSaveRecord)->Unit(benchmark::kMillisecond);

// What a flush of the changed record costs the main thread (wall time of the call, made in
// a frame as the record's timer makes it; the record changes before every flush), with the
// file writer's thread (first arg 1) or without (0), into the default file storage (second
// arg 0) or the runner's in-process store (1). `main_cpu_ms` is that call's thread CPU
// time, `frame_cpu_ms` the whole frame's (with the results of earlier writes coming back),
// `disk_wait_ms` the wait for the last write when the run ends.
void BM_SaveRecordFlushMainThread(benchmark::State& state) {
    auto dir = makeSaveRecord();
    if (state.range(0)) engine::FileWriter::start();
    if (state.range(1)) MavStorageManager::Instance().setStorageDelegate(std::make_shared<MavModuleDemo>());
    FileRecord::SAVE_SEC_GAP = 0;
    FileRecord::flush();  // the first try of a run only starts the gap
    engine::Host host;
    double seconds = 0, cpuSeconds = 0, frameCpuSeconds = 0;
    auto threadCpu = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    host.addHook(engine::Phase::Input, [&] {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = threadCpu();
        FileRecord::flush();
        cpuSeconds += threadCpu() - c0;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
    int64_t n = 0;
    for (auto _ : state) {
        FileRecord::setData("tick", std::to_string(++n));
        const double c0 = threadCpu();
        host.step();
        frameCpuSeconds += threadCpu() - c0;
        state.SetIterationTime(seconds);
    }
    auto t0 = std::chrono::steady_clock::now();
    engine::FileWriter::stop();
    state.counters["disk_wait_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.counters["KB"] = static_cast<double>(FileRecord::encodeRecord().size()) / 1024;
    state.counters["main_cpu_ms"] = cpuSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["frame_cpu_ms"] = frameCpuSeconds * 1000 / static_cast<double>(state.iterations());
    engine::MainThread::clear();
    engine::StaticReset::resetAll();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveRecordFlushMainThread)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_EncodeAndWriteSaveRecord(benchmark::State& state) {
    auto dir = makeSaveRecord();
    size_t bytes = FileRecord::encodeRecord().size();
    for (auto _ : state) {
        std::string text = FileRecord::encodeRecord();
        MavSdkMiddleware::writeFile(FileRecord::RECORD_DATA_FILE, text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["KB"] = static_cast<double>(bytes) / 1024;
    FileRecord::reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EncodeAndWriteSaveRecord)->Unit(benchmark::kMillisecond);

}  // namespace
