/*
 * Turns the text of the configuration file into the global tables and then adds derived rows to
 * them. init gathers callers and starts one load, onCfgLoaded parses the answer through initCfg,
 * and processCfg fills adv_db and item_db from other tables. Only then are the event sent and the
 * waiting callers answered. Derived rows never replace a row whose key is already taken.
 */
#include "framework/config/CfgLoader.h"

#include "framework/config/DbColumnTable.h"
#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/res/ResLoader.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace {

const bool kReset = engine::StaticReset::add("CfgLoader", [] { CfgLoader::reset(); });

// Both pointers must point to members of exactly the type that `kind` stands for, since the casts
// check nothing. The switch has no default: a new Kind needs a case here, or its columns are
// silently not copied.
void copyColumn(db::columns::Kind kind, void* to, const void* from) {
    using db::columns::Kind;
    switch (kind) {
        case Kind::Bool: *static_cast<bool*>(to) = *static_cast<const bool*>(from); break;
        case Kind::Int: *static_cast<int32_t*>(to) = *static_cast<const int32_t*>(from); break;
        case Kind::Float: *static_cast<float*>(to) = *static_cast<const float*>(from); break;
        case Kind::Text: *static_cast<db_d::Text*>(to) = *static_cast<const db_d::Text*>(from); break;
        case Kind::IntList: *static_cast<db_d::IntList*>(to) = *static_cast<const db_d::IntList*>(from); break;
        case Kind::TextList: *static_cast<db_d::TextList*>(to) = *static_cast<const db_d::TextList*>(from); break;
    }
}

// Copies every column of `to` that `from` has under the same name: directly between columns
// of one kind, through the field lists' conversion between columns of different kinds.
template <class From, class To>
void copyColumnsByName(const From& from, To& to) {
    using F = db::columns::Of<From>;
    using T = db::columns::Of<To>;
    // (column of To, column of From) for every name both have.
    static const auto pairs = [] {
        // Computed once per pair of row types, then reused for every row. The search in From
        // starts at the index of the column in To, so similar layouts match quickly: a column at 3
        // in To and 4 in From is found on the second comparison.
        std::vector<std::pair<size_t, size_t>> p;
        for (size_t i = 0; i < T::size; ++i) {
            size_t j = db::columns::find(F::list, F::size, T::list[i].name, i);
            if (j < F::size) p.emplace_back(i, j);
        }
        return p;
    }();
    for (auto [i, j] : pairs) {
        // The accessor takes a mutable pointer for both sides, hence the const_cast; the source
        // row is only read.
        const auto& t = T::list[i];
        const auto& f = F::list[j];
        if (t.kind == f.kind) {
            copyColumn(t.kind, t.member(&to), f.member(const_cast<From*>(&from)));
        } else {
            // Both field lists must know the name, because the results of find are used without a
            // null test.
            const std::string name(t.name);
            To::fieldList().find(name)->set(&to, From::fieldList().find(name)->get(&from, {}), {});
        }
    }
}

template <class Map>
Map& ensure(std::optional<Map>& table) {
    // Lets derived rows be added even when the file has no such table. The table then exists
    // afterwards, empty if there was nothing to derive.
    if (!table) table.emplace();
    return *table;
}

void reportKept(const char* table, const std::string& key) {
    engine::Log::warning(std::string("[cfg] derived ") + table + " row " + key +
                         " is already in the file; the file's row is kept");
}

}  // namespace

void CfgLoader::init(SuccessCallback callback) {
    // The callback runs before init returns in this case, so callers must not count on a later
    // answer.
    if (loaded) {
        if (callback) callback(true);
        return;
    }
    if (!merged_cfg) {
        engine::Log::error("暂时未接入非合并配置表的读取方式!!!");
        return;
    }
    // Empty callbacks are queued as well, because the queue length also marks a load in flight:
    // the first call makes it 1 and starts the load, a second makes it 2 and only waits.
    waiting_.push_back(std::move(callback));
    if (waiting_.size() > 1) return;  // a load is in flight
    // The text is passed by pointer and is used only during this call, while `asset` keeps it
    // alive; null stands for a missing file.
    auto done = [](std::shared_ptr<engine::TextAsset> asset) { onCfgLoaded(asset ? &asset->text() : nullptr); };
    if (textSource)
        textSource(CFG_PATH, done);
    else
        ResLoader::loadRes<engine::TextAsset>(CFG_PATH, std::string(), done);
}

void CfgLoader::onCfgLoaded(const std::string* text) {
    bool ok = false;
    if (text)
        ok = initCfg(*text);
    else
        engine::Log::error(std::string("[cfg] configuration file not found: ") + CFG_PATH);
    // Set before the event goes out, so a listener that calls init is answered at once. After a
    // failure it stays false, and a later init starts a new load.
    if (ok) loaded = true;
    MavEventDispatcher::DispatchEventImm(BASE_MSG::CFG_LOAD_FINISH);
    // The queue is moved out before the callbacks run: one that calls init again then adds to an
    // empty queue, not to the vector being walked.
    auto callbacks = std::move(waiting_);
    waiting_.clear();
    for (auto& cb : callbacks)
        if (cb) cb(ok);
}

bool CfgLoader::initCfg(const std::string& text) {
    double t0 = engine::Time::realtimeSinceStartup();
    try {
        // If parse throws, the assignment does not happen and the earlier tables stay in place.
        // The try block covers parsing only, not the derivation below.
        db::_allDbs = db::AllDbType::parse(text);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("[cfg] ") + CFG_PATH + ": " + engine::cutForLog(e.what()));
        return false;
    }
    double t1 = engine::Time::realtimeSinceStartup();
    engine::Log::info("decode cfg cost time:" + std::to_string(t1 - t0));
    processCfg();
    engine::Log::info("init cfg cost time:" + std::to_string(engine::Time::realtimeSinceStartup() - t1));
    return true;
}

void CfgLoader::processCfg() {
    if (!db::_allDbs) return;
    auto& all = *db::_allDbs;

    if (all.adv_banner_int_db) {
        // Creating or filling adv_db here does not disturb the loop, which walks a different
        // table.
        auto& adv = ensure(all.adv_db);
        for (const auto& [key, row] : *all.adv_banner_int_db) {
            db_d::adv_db placement;
            copyColumnsByName(row, placement);
            // Set after the copy so that it holds whatever the source row contained. Columns of
            // adv_db that the banner row lacks keep their defaults.
            placement.bGridAd = false;
            if (!adv.add(key, std::move(placement))) reportKept("adv_db", key);
        }
    }

    // Buildings go before skins, so if both use key "12" and item_db has no such row yet, the
    // building's item is added and the skin's is refused.
    if (all.building_db) {
        auto& items = ensure(all.item_db);
        for (const auto& [key, building] : *all.building_db) {
            db_d::item_db item;
            item.id = building.id;
            item.initCount = 0;
            item.name = "";
            item.icon = "";
            item.iconHd = "";
            if (!items.add(key, std::move(item))) reportKept("item_db", key);
        }
    }

    if (all.cherry_dress_shape_db) {
        auto& items = ensure(all.item_db);
        for (const auto& [key, skin] : *all.cherry_dress_shape_db) {
            db_d::item_db item;
            item.id = skin.id;
            item.initCount = 0;
            // Unlike a building's item, which takes only the id, a skin's item also takes over
            // name and icon.
            item.name = skin.name;
            item.icon = skin.icon;
            item.iconHd = "";
            if (!items.add(key, std::move(item))) reportKept("item_db", key);
        }
    }
}

// Restores the defaults and drops the tables. Callers still waiting are removed without being
// called.
void CfgLoader::reset() {
    loaded = false;
    merged_cfg = true;
    compress_cfg = false;
    waiting_.clear();
    textSource = nullptr;
    db::_allDbs.reset();
}
