/*
 * Lends out reusable objects by pool id and key and takes them back, oldest first, up to the id's
 * configured count. The template get finds the stack through prepareGet, reuses or makes an object
 * and records it with countOut; put reverses that path, and clean disposes what is queued.
 * flagInPool and m_referenceCount tie the two directions together, so a new path must keep both in
 * step.
 */
#include "framework/core/PoolManager.h"

#include "framework/core/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace {
std::unique_ptr<PoolManager>& slot() {
    static std::unique_ptr<PoolManager> p;
    return p;
}
const bool kReset = engine::StaticReset::add("PoolManager", [] { PoolManager::reset(); });
}  // namespace

PoolManager& PoolManager::Inst() {
    (void)kReset;
    auto& p = slot();
    if (!p) p = std::make_unique<PoolManager>();
    return *p;
}

void PoolManager::reset() { slot().reset(); }

void PoolManager::registerPool(const std::string& poolId, int32_t maxCount, bool overload) {
    // An id enters pools at its first get or put, not here; until then, registering it again
    // replaces its config.
    if (pools.count(poolId)) {
        engine::Log::error("poolId已存在:" + poolId);
        return;
    }
    poolConfigs[poolId] = PoolConfig{maxCount, overload};
}

PoolStack* PoolManager::prepareGet(const std::string& poolId, const std::string& poolKey) {
    if (!poolConfigs.count(poolId)) {
        engine::Log::error("PoolManager.get class is not register. poolId:" + poolId);
        // With overload on, get makes objects for this id without limit, while put still keeps at
        // most 1000 per key.
        poolConfigs.emplace(poolId, PoolConfig{kDefaultMaxCount, true});
    }
    const std::string key = poolKey.empty() ? kDefaultPoolKey : poolKey;
    auto& byKey = pools[poolId];
    auto it = byKey.find(key);
    if (it == byKey.end()) {
        it = byKey.emplace(key, PoolStack{}).first;
        it->second.m_poolKey = key;
    }
    // Map nodes do not move, so the pointer stays valid when other ids or keys are added.
    return &it->second;
}

void PoolManager::countOut(PoolStack& stack, ReuseImp& node) {
    stack.m_referenceCount++;
    stack.m_lastUseTime = engine::Time::time();
    node.flagInPool = false;
}

bool PoolManager::put(const std::shared_ptr<ReuseImp>& node) {
    if (!node) {
        engine::Log::warning("PoolManager.put node is nil!");
        return false;
    }
    if (node->poolId.empty()) {
        engine::Log::warning("PoolManager.put poolId not found!");
        return false;
    }
    if (node->poolKey.empty()) {
        engine::Log::warning("PoolManager.put poolKey not found!");
        return false;
    }
    auto cfg = poolConfigs.find(node->poolId);
    if (cfg == poolConfigs.end()) {
        engine::Log::warning("PoolManager.put config not found! poolId:[" + node->poolId + "] key:[" + node->poolKey + "]");
        return false;
    }
    // Queuing an object twice would hand it to two users at once.
    if (node->flagInPool) {
        engine::Log::warning("PoolManager.put obj is already in pool![" + node->poolId + "] key:[" + node->poolKey + "]");
        return false;
    }
    auto& byKey = pools[node->poolId];
    auto it = byKey.find(node->poolKey);
    if (it == byKey.end()) {
        it = byKey.emplace(node->poolKey, PoolStack{}).first;
        it->second.m_poolKey = node->poolKey;
    }
    PoolStack& stack = it->second;
    // This runs before the capacity test, so an object about to be disposed is also told it is out
    // of use.
    node->unuse();
    // With maxCount 2 and two objects queued, a third is disposed and put still returns true. The
    // queue grows by itself, so maxCount may exceed its starting 16 slots.
    if (stack.queue.size() < cfg->second.maxCount) {
        node->flagInPool = true;
        stack.queue.enqueue(node);
    } else {
        engine::Log::warning("PoolManager.put pool:[" + node->poolId + "] key:[" + node->poolKey + "] is full!");
        node->dispose();
    }
    // An object that did not come from get can be put too, so the count is held at zero.
    if (stack.m_referenceCount > 0) stack.m_referenceCount--;
    stack.m_lastUseTime = engine::Time::time();
    return true;
}

void PoolManager::clean(const std::string& poolId, const std::string& poolKey) {
    for (auto& [id, byKey] : pools) {
        if (!poolId.empty() && id != poolId) continue;
        for (auto& [key, stack] : byKey) {
            if (!poolKey.empty() && key != poolKey) continue;
            while (stack.queue.size() > 0) {
                auto node = stack.queue.dequeue();
                if (!node) continue;
                // The flag is cleared because a caller may still share the object after it leaves
                // the queue. m_referenceCount is left alone, as it counts objects handed out, not
                // queued ones.
                node->flagInPool = false;
                node->dispose();
            }
        }
    }
}

void PoolManager::debugInfo() {
    engine::Log::info("\n------ debug PoolManager ------");
    for (auto& [id, byKey] : pools)
        for (auto& [key, stack] : byKey)
            engine::Log::info(Format::format("pool:{0}    key:{1}    cached:{2}    used:{3}", id, key,
                                             stack.queue.size(), stack.m_referenceCount));
    engine::Log::info("\n------ debug pool class info ------");
}
