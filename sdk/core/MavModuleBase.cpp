/*
 * Runs a module's start-up steps: constructed() logs and calls InitModule, and the first
 * setConfigSuccess(true) calls OnInitModule and drains the queue that OnInitWithAction filled.
 * Passing false changes nothing.
 */
#include "sdk/core/MavModuleBase.h"

#include "sdk/core/MavLog.h"

void MavModuleBase::constructed() {
    MavLog::logInfo(TAG, className());
    InitModule();
}

void MavModuleBase::setConfigSuccess(bool value) {
    if (_configSuccess) return;
    _configSuccess = value;
    if (!value) return;
    OnInitModule();
    while (!initActionList.empty()) {
        // Taken out of the list before it runs, so an action may safely use the module's queue. An
        // action registered meanwhile runs at once, since the flag is already set.
        auto action = std::move(initActionList.front());
        initActionList.erase(initActionList.begin());
        if (action) action();
    }
}

void MavModuleBase::OnInitWithAction(std::function<void()> action) {
    if (_configSuccess) {
        if (action) action();
        return;
    }
    initActionList.push_back(std::move(action));
}
