#include "devtools/DebugGoldFinger.h"

#include "devtools/DebugMain.h"
#include "framework/view/Director.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Root.h"

void DebugGoldFinger::onLoaded() {
    ui::Button* button = buttonOpen.get();
    if (!button) return;
    engine::Ref<DebugGoldFinger> self(this);
    button->on(ui::EventType::TouchBegin, [self](ui::EventContext& ctx) {
        DebugGoldFinger* me = self.get();
        if (!me) return;
        ctx.captureTouch();
        engine::Vector2 local = me->globalToLocal(ctx.inputEvent.position());
        me->offset = engine::Vector3(local.x, local.y, 0);
        me->startClickTime = engine::Time::unscaledTime();
        me->stopFollowing();
        me->follow_ = ui::Timers::inst().add(0, 0, [self] {
            if (DebugGoldFinger* p = self.get()) p->updatePos();
        });
    });
    button->on(ui::EventType::TouchEnd, [self](ui::EventContext&) {
        if (DebugGoldFinger* me = self.get()) me->stopFollowing();
    });
}

void DebugGoldFinger::updatePos() {
    engine::Vector2 pointer = ui::Root::screenToStage(engine::Input::mousePosition());
    ui::Component* holder = parent();
    engine::Vector2 at = holder ? holder->globalToLocal(pointer) : pointer;
    setPosition(at.x - offset.x, at.y - offset.y);
}

void DebugGoldFinger::on_click_buttonOpen() {
    if (engine::Time::unscaledTime() - startClickTime < kTapTime) Director::openPanelWithSingleton<DebugMain>();
}

void DebugGoldFinger::stopFollowing() {
    if (follow_ && engine::Host::current()) ui::Timers::inst().remove(follow_);
    follow_ = 0;
}

void DebugGoldFinger::dispose() {
    stopFollowing();
    DebugBase::dispose();
}
