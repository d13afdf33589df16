#pragma once
// Base of every SDK module and advertisement class: a one-time "config success" flag and
// the actions waiting for it. Make modules with MavModuleBase::create<T>(), which logs the
// class and runs its InitModule once the object is complete.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MavModuleBase : public std::enable_shared_from_this<MavModuleBase> {
public:
    static constexpr const char* TAG = "MavModuleBase";

    virtual ~MavModuleBase() = default;

    virtual void InitModule() = 0;
    virtual void OnInitModule() = 0;
    // The class's full name, for log lines.
    virtual std::string className() const = 0;

    bool configSuccess() const { return _configSuccess; }
    // Set once: true runs OnInitModule, then the waiting actions in order.
    void setConfigSuccess(bool value);
    // Runs the action now when configSuccess is set, else when it becomes set.
    void OnInitWithAction(std::function<void()> action);

    template <class T, class... A>
    static std::shared_ptr<T> create(A&&... args) {
        auto made = std::make_shared<T>(std::forward<A>(args)...);
        made->constructed();
        return made;
    }

protected:
    MavModuleBase() = default;

private:
    void constructed();

    bool _configSuccess = false;
    std::vector<std::function<void()>> initActionList;
};
