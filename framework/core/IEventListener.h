#pragma once
// Everything that registers handlers on the event bus. The bus asks isListenerValid()
// before each call and drops the entry once it answers false. A listener that has been
// destroyed counts as invalid: the bus keeps its liveness token, never a dangling call.
#include <memory>

#include "platform/engine/Ref.h"

class IEventListener {
public:
    IEventListener() : listenerLife_(std::make_shared<engine::LifeToken>()) {}
    IEventListener(const IEventListener&) : listenerLife_(std::make_shared<engine::LifeToken>()) {}
    IEventListener& operator=(const IEventListener&) { return *this; }
    virtual ~IEventListener() { listenerLife_->alive = false; }

    virtual bool isListenerValid() = 0;

    const std::shared_ptr<engine::LifeToken>& listenerToken() const { return listenerLife_; }

private:
    std::shared_ptr<engine::LifeToken> listenerLife_;
};
