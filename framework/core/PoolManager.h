#pragma once
// The configurable pool manager: pools by id, each with stacks by key, handing out and
// taking back ReuseImp objects up to a configured count. Nothing in the game uses it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "framework/core/GQueue.h"

class ReuseImp {
public:
    virtual ~ReuseImp() = default;
    virtual void init() {}
    virtual void reuse() {}
    virtual void unuse() {}
    virtual void dispose() { isDisposed = true; }

    std::string poolId;
    std::string poolKey;
    bool flagInPool = false;
    bool isDisposed = false;
};

struct PoolConfig {
    int32_t maxCount = 0;
    bool bOverload = false;
};

struct PoolStack {
    static constexpr int32_t kCapacity = 16;
    PoolStack() : queue(kCapacity, true) {}

    GQueue<std::shared_ptr<ReuseImp>> queue;
    int32_t m_referenceCount = 0;  // objects handed out
    double m_lastUseTime = 0;      // game time of the last hand-out or return
    std::string m_poolKey;
};

class PoolManager {
public:
    static constexpr const char* kDefaultPoolKey = "__default_pool_key__";
    static constexpr int32_t kDefaultMaxCount = 1000;

    static PoolManager& Inst();
    static void reset();

    void registerPool(const std::string& poolId, int32_t maxCount, bool overload);
    // `register` is a reserved word in C++: the same operation as registerPool.
    void register_(const std::string& poolId, int32_t maxCount, bool overload) { registerPool(poolId, maxCount, overload); }

    template <class T>
    std::shared_ptr<T> get(const std::string& poolId, const std::string& poolKey = "") {
        static_assert(std::is_base_of_v<ReuseImp, T>);
        PoolStack* stack = prepareGet(poolId, poolKey);
        const PoolConfig& cfg = poolConfigs[poolId];
        std::shared_ptr<ReuseImp> node = stack->queue.dequeue();
        if (node) {
            // A queued object of another class under this id and key is a type error.
            if (!std::dynamic_pointer_cast<T>(node)) throw std::bad_cast();
            node->reuse();
        } else {
            if (!cfg.bOverload && stack->m_referenceCount + stack->queue.size() >= cfg.maxCount) return nullptr;
            node = std::make_shared<T>();
            node->poolId = poolId;
            node->poolKey = stack->m_poolKey;
            node->init();
        }
        countOut(*stack, *node);
        return std::static_pointer_cast<T>(node);
    }

    bool put(const std::shared_ptr<ReuseImp>& node);
    // Disposes every queued object of the matching stacks; an empty id or key matches all.
    void clean(const std::string& poolId = "", const std::string& poolKey = "");
    void debugInfo();

    std::map<std::string, std::map<std::string, PoolStack>> pools;
    std::map<std::string, PoolConfig> poolConfigs;

private:
    PoolStack* prepareGet(const std::string& poolId, const std::string& poolKey);
    void countOut(PoolStack& stack, ReuseImp& node);
};
