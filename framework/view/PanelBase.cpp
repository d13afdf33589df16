/*
 * Runs a panel's life from creation through opening to closing and disposal. create puts the panel
 * on the Director's stack and starts the load; onCreate then announces it, calls the hooks and
 * plays the opening animation. close plays the reverse animation and ends in _close, which removes
 * the panel through the Director, or directly if it has not loaded. The closing_ flag stops the
 * opening steps once closing begins, and closeSent_ keeps the close event to one.
 */
#include "framework/view/PanelBase.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/PanelRegistry.h"
#include "platform/engine/StaticReset.h"
#include "platform/tween/NodeTweens.h"

namespace {
const bool kReset = engine::StaticReset::add("PanelBase", [] { PanelBase::resetStatics(); });

void centreIn(ui::Node* n, float w, float h) {
    // With the pivot also used as the anchor, the position names the node's centre: a 1280 x 720
    // area gives (640, 360).
    n->setPivot(0.5f, 0.5f, true);
    n->setPosition(w / 2, h / 2);
}
}  // namespace

void PanelBase::resetStatics() {
    showingBannerAdvId.clear();
    lastShowingNativeBannerTime = 0;
    NATIVE_BANNER_REFRESH_INTERVALE = 0;
}

void PanelBase::create(SuccessCallback callback) {
    (void)kReset;
    // A panel is created once; a repeated call reports false to its own callback and leaves the
    // first creation running.
    if (createStarted_) {
        if (callback) callback(false);
        return;
    }
    createStarted_ = true;
    PanelRegistry::noteCreated(*this);
    makeFullScreen();
    if (bShowMask) {
        auto* mask = ui::make<ui::Graph>();
        addChild(mask);
        mask->makeFullScreen();
        mask->drawRect(width(), height() + 60, 0, engine::Color::black(), engine::Color::black());
        mask->setAlpha(0);
        tween::fade(mask, panelMaskAlpha, kMaskFadeIn)->setIgnoreTimeScale();
        panelMask = mask;
    }
    // Joins the stack before loading starts, so the Director can already find and order a panel
    // that is still loading.
    Director::addPanel(this);
    engine::Ref<PanelBase> self(this);
    ViewBase::create([self, callback](bool r) {
        PanelBase* p = self.get();
        // A failure reaches the opener even when the panel is gone or delays its notice.
        if (!p || !r) {
            if (callback) callback(r);
            return;
        }
        p->CustomDely([callback, r] {
            if (callback) callback(r);
        });
    });
}

void PanelBase::onCreate() {
    engine::Ref<PanelBase> self(this);
    if (bResetRootNode) {
        if (auto* p = parent()) centreIn(this, p->width(), p->height());
        if (resNode) centreIn(resNode.get(), width(), height());
        if (panelMask) centreIn(panelMask.get(), width(), height());
    }
    MavEventDispatcher::DispatchEventImm(BASE_MSG::VIEW_MANAGER_VIEW_OPEN, viewName);
    // Listeners run inside the dispatch and may destroy the panel, so the handle is checked before
    // any member is used again.
    if (!self) return;
    adaptJumpOtherGame();
    adaptInsertAdv();
    if (!self) return;
    if (resNode) resNode->setBatching(bResNodeBatch);
    onWeight();
    // The handle alone is not enough: a panel playing its closing animation still exists, but must
    // not go on opening.
    if (!self || closing_) return;
    onLoaded();
    if (!self || closing_) return;
    if (!bOpenAndCloseAnim) {
        onOpenComplete();
        return;
    }
    onPanelOpenAnim([self] {
        PanelBase* p = self.get();
        if (p && !p->closing_) p->onOpenComplete();
    });
}

void PanelBase::onPanelOpenAnim(std::function<void()> onComplete) {
    if (auto* n = resNode.get()) {
        n->setScale(0, 0);
        n->setAlpha(0);
        tween::scale(n, engine::Vector2{1, 1}, kOpenScaleTime)
            ->setEase(tween::Ease::BackOut)
            .setDelay(kOpenDelay)
            .setIgnoreTimeScale();
        tween::fade(n, 1, kOpenFadeTime)->setDelay(kOpenDelay).setIgnoreTimeScale();
    }
    // Completion comes from a timer, not from the tweens, so a panel without resNode also finishes
    // opening.
    Timer::callLater(kOpenCompleteTime, std::move(onComplete), this);
}

void PanelBase::onPanelCloseAnim(std::function<void()> onComplete) {
    if (auto* n = resNode.get()) {
        tween::scale(n, engine::Vector2{0, 0}, kCloseTime)->setIgnoreTimeScale();
        tween::fade(n, 0, kCloseTime)->setIgnoreTimeScale();
    }
    Timer::callLater(kCloseTime, std::move(onComplete), this);
}

void PanelBase::onFocus(bool focus) {
    isFocus = focus;
    adaptBannerAdv();
    adaptStatisDuration();
}

void PanelBase::close(bool imm) {
    if (isDisposed()) {
        sendCloseNotice();
        return;
    }
    // Set before the animation, so an opening animation still running will not call
    // onOpenComplete.
    closing_ = true;
    if (imm || !bOpenAndCloseAnim) {
        _close();
        return;
    }
    if (panelMask) tween::fade(panelMask.get(), 0, kMaskFadeOut)->setIgnoreTimeScale();
    engine::Ref<PanelBase> self(this);
    onPanelCloseAnim([self] {
        if (PanelBase* p = self.get()) p->_close();
    });
}

void PanelBase::_close() {
    // An unloaded panel skips Director::closePanel; dispose itself takes it off the stack.
    if (!_isLoaded)
        dispose();
    else if (!isDisposed())
        Director::closePanel(this);
    sendCloseNotice();
}

void PanelBase::sendCloseNotice() {
    // Both dispose and _close can get here, and the first call wins. A queued panel whose create
    // never ran sends no close event.
    if (closeSent_ || !createStarted_) return;
    closeSent_ = true;
    // A local copy keeps the name valid if a listener destroys the panel during the dispatch.
    std::string name = viewName;
    MavEventDispatcher::DispatchEventImm(BASE_MSG::VIEW_MANAGER_VIEW_CLOSE, name);
}

void PanelBase::setTop() {
    if (!parent()) return;
    ViewBase::setTop();
    Director::setPanelToTop(this);
}

void PanelBase::setBottom() {
    if (!parent()) return;
    ViewBase::setBottom();
    Director::setPanelToBottom(this);
}

void PanelBase::dispose() {
    if (isDisposed()) return;
    closing_ = true;
    Director::onPanelDisposing(this);
    Director::onPanelClosed(id());
    ViewBase::dispose();
    effs.removeAll();
    // While the Director is closing this panel the notice is held back; on the way through _close
    // it goes out after Director::closePanel has returned.
    if (!Director::isClosingPanel(this)) sendCloseNotice();
}
