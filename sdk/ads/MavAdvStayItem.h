#pragma once
// The item of one argument of the banner and custom families (MavBannerItem and
// MavCustomItem): it owns the channel advertisement, decides when a new load may start,
// shows the loaded advertisement at a style and counts its show time and shows.
//
// F describes the family: Style, ChannelAd, the tags, the configuration keys and
// kCloseBack (the custom family's channel reports closes, and its item runs a close
// callback).
//
// Each load answers once, from the channel or from its 20 s time-out, whichever comes
// first; an answer also stops its own time-out, and the answer of an earlier load never
// ends a later one. A destroyed item keeps no channel advertisement: later shows answer
// (0, "未知错误") and nothing loads.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/MavAdvCallbacks.h"
#include "sdk/ads/MavAdvReload.h"
#include "sdk/core/MavConfig.h"

template <class F>
class MavAdvStayItem : public MavAdvReloadState, public std::enable_shared_from_this<MavAdvStayItem<F>> {
public:
    using Style = typename F::Style;
    using ChannelAd = typename F::ChannelAd;

    static inline const std::string TAG = F::kItemTag;

    // Reads the settings, then Init(arg) on the channel advertisement.
    MavAdvStayItem(std::string arg_, std::shared_ptr<ChannelAd> channel)
        : MavAdvReloadState(MavConfig::getIntValue(F::kShowTimeKey, 30), MavConfig::getIntValue(F::kShowCountKey, 2),
                            MavConfig::getIntValue(F::kCdKey, 30000)),
          arg(std::move(arg_)),
          channelAd(std::move(channel)) {
        if (channelAd) channelAd->Init(arg);
    }

    const std::string& GetArg() const { return arg; }

    void performSecond() { MavAdvReloadState::performSecond(isShowing); }
    bool allowLoad() const { return allowReload(loadSuccess, isShowing); }

    void loadData() {
        if (isLoading || !channelAd) return;
        isLoading = true;
        remainRequestTime = requestCD;
        std::weak_ptr<MavAdvStayItem> weak = this->weak_from_this();
        auto turn = MavAdvLoadTurn::start([weak](const std::shared_ptr<MavAdvLoadTurn>& t) {
            MavError timeout = MavAdvErrors::loadTimeout();
            if (auto self = weak.lock()) self->onLoaded(t, &timeout);
        });
        load_ = turn;
        channelAd->load([weak, turn](const MavError* error) {
            if (auto self = weak.lock()) self->onLoaded(turn, error);
        });
    }

    // closeCallback is kept by the custom family only.
    void show(const Style& style, MavAdvResultCallback callback, MavAdvCallback closeCallback_ = nullptr) {
        if (isShowing) {
            answer(callback, MavAdvErrors::showing());
            return;
        }
        if (!channelAd) {
            answer(callback, MavAdvErrors::unknown());
            return;
        }
        isShowing = true;
        showStyle = style;
        showCallback = std::move(callback);
        if constexpr (F::kCloseBack) closeCallback = std::move(closeCallback_);
        if (allowLoad() || isLoading) {
            loadData();  // the show follows the load's answer
        } else if (loadSuccess) {
            channelShow();
        } else {
            MavError e = err.value_or(MavAdvErrors::unknown());
            callBackForShow(&e);
        }
    }

    void close() {
        isShowing = false;
        if constexpr (F::kCloseBack) runCloseCallback();
        if (channelAd) channelAd->close();
    }

    void destroy() {
        close();
        if (channelAd) channelAd->destroy();
        channelAd.reset();
        endLoad();
        loadSuccess = false;
    }

    // ---- state, in the order of the item's fields ----
    std::string arg;
    std::shared_ptr<ChannelAd> channelAd;
    std::optional<MavError> err;
    bool isShowing = false;
    bool isLoading = false;
    bool loadSuccess = false;
    Style showStyle;
    MavAdvResultCallback showCallback;
    MavAdvCallback closeCallback;  // custom family only

private:
    static void answer(const MavAdvResultCallback& callback, const MavError& error) {
        if (callback) callback(&error);
    }

    void endLoad() {
        if (load_) load_->take();
        load_.reset();
        isLoading = false;
    }

    void onLoaded(const std::shared_ptr<MavAdvLoadTurn>& turn, const MavError* error) {
        if (!turn->take()) return;
        if (turn != load_ || !isLoading) return;
        load_.reset();
        isLoading = false;
        err = error ? std::optional<MavError>(*error) : std::nullopt;
        if (error) {
            loadSuccess = false;
        } else {
            loadSuccess = true;
            restart();
        }
        channelShow();
    }

    void channelShow() {
        if (!isShowing) return;
        if (!loadSuccess || !channelAd) {
            MavError e = err.value_or(MavAdvErrors::unknown());
            callBackForShow(&e);
            return;
        }
        std::weak_ptr<MavAdvStayItem> weak = this->weak_from_this();
        auto answered = std::make_shared<bool>(false);
        auto showBack = [weak, answered](const MavError* error) {
            if (*answered) return;
            *answered = true;
            if (auto self = weak.lock()) self->onShown(error);
        };
        auto clickBack = [weak] {
            if (auto self = weak.lock()) self->hadClick = true;
        };
        if constexpr (F::kCloseBack) {
            channelAd->show(showStyle, showBack, clickBack, [weak] {
                if (auto self = weak.lock()) self->onChannelClosed();
            });
        } else {
            channelAd->show(showStyle, showBack, clickBack);
        }
    }

    void onShown(const MavError* error) {
        if (error) {
            loadSuccess = false;
            err = *error;
        } else {
            hadshown = true;
            remainShowNumber = std::max(remainShowNumber - 1, 0);
        }
        if (isShowing) callBackForShow(error);
        else if (channelAd) channelAd->close();  // closed while the show was on its way
    }

    // The custom channel closed the advertisement on its side.
    void onChannelClosed() {
        isShowing = false;
        runCloseCallback();
    }

    void runCloseCallback() {
        MavAdvCallback call = std::move(closeCallback);
        closeCallback = nullptr;
        if (call) call();
    }

    void callBackForShow(const MavError* error) {
        if (!showCallback) return;
        if (error) isShowing = false;
        MavAdvResultCallback call = std::move(showCallback);
        showCallback = nullptr;
        call(error);
    }

    std::shared_ptr<MavAdvLoadTurn> load_;  // the load under way
};
