// The direct statistics uploader's cost per row: one row added to a full queue of 1,000
// waiting rows, the save-record write of the whole queue included.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/save/FileRecord.h"
#include "game/channel/GameStatisticsHttp.h"
#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {

void BM_AddRowToFullQueue(benchmark::State& state) {
    engine::Log::setConsole(false);
    engine::StaticReset::resetAll();
    auto host = std::make_unique<engine::Host>();
    FileRecord::record = FileRecord::Record{{"__age__", "0"}, {"__version__", "1"}, {"__files__", ""}};
    // No statistics host is set: the first upload fails at once and later rows wait for
    // the retry, so the queue stays full and every row is a plain add.
    GameStatisticsHttp::setUploadParams("12", "ch7", "user-0001", "0123456789abcdef0123456789abcdef");
    for (int i = 0; i < 1000; ++i) GameStatisticsHttp::onAddItemAmount("1001", i, "quest_reward", false);
    int i = 0;
    for (auto _ : state) GameStatisticsHttp::onAddItemAmount("1001", ++i, "quest_reward", false);
    const size_t bytes = FileRecord::getData(GameStatisticsHttp::KEY_ARR_DATA).value_or("").size();
    state.counters["rows"] = static_cast<double>(GameStatisticsHttp::waitingRows().size());
    state.counters["savedKB"] = static_cast<double>(bytes) / 1024;
    host.reset();
    engine::StaticReset::resetAll();
}
BENCHMARK(BM_AddRowToFullQueue)->Unit(benchmark::kMicrosecond);

}  // namespace
