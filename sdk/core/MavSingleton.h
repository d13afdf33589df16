#pragma once
// The lazily created single instance of T (T derives from MavSingleton<T> and has a
// parameterless constructor). The instance is stored before T's Init runs, so Inits may
// reach other singletons, and this one, while it is being set up.
#include <atomic>
#include <mutex>
#include <typeinfo>

#include "platform/engine/StaticReset.h"

template <class T>
class MavSingleton {
public:
    static T& Instance() {
        (void)registered_;
        if (T* p = instance_.load(std::memory_order_acquire)) return *p;
        std::lock_guard<std::recursive_mutex> lock(syslock_);
        if (T* p = instance_.load(std::memory_order_relaxed)) return *p;
        T* made = new T();  // a throwing constructor stores nothing
        instance_.store(made, std::memory_order_release);
        static_cast<MavSingleton<T>*>(made)->Init();  // a throwing Init leaves the instance stored
        return *made;
    }
    static bool hasInstance() { return instance_.load() != nullptr; }
    // Drops the instance; the next Instance() makes a new one.
    static void resetInstance() {
        std::lock_guard<std::recursive_mutex> lock(syslock_);
        delete instance_.exchange(nullptr);
    }

    virtual ~MavSingleton() = default;

protected:
    MavSingleton() = default;
    // Runs once on the new instance, after it is stored.
    virtual void Init() {}

private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::recursive_mutex syslock_;
    static inline const bool registered_ =
        engine::StaticReset::add(std::string("MavSingleton<") + typeid(T).name() + ">", [] { resetInstance(); });
};
