#pragma once
// An advertisement object: one per module class and argument, shared by every template
// that names them, playing one kind of advertisement for one request at a time. The
// channel module derives it, supplies the eight operations and reports through the mav_
// operations; the base keeps the load and play state, the launch cool-down, the preload
// retry (20 s, never outliving the object) and the statistics of the request playing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "sdk/ads/MavAdvAD.h"
#include "sdk/ads/MavAdvDelegate.h"
#include "sdk/ads/MavAdvEnum.h"
#include "sdk/core/MavError.h"
#include "sdk/core/MavJson.h"

class MavTimer;
class MavAdvObjectBase;

// An advertisement object class: the short name templates give as "moduleName", the name
// with its namespace for error sources, and how to make an object (arg, requested load type).
struct MavAdvObjectClass {
    using Factory = std::function<std::shared_ptr<MavAdvObjectBase>(const std::string& arg, int loadType)>;

    std::string name;
    std::string fullName;
    Factory create;

    template <class T>
    static MavAdvObjectClass of(std::string name, std::string fullName);
};

class MavAdvObjectBase : public engine::Lifetime, public std::enable_shared_from_this<MavAdvObjectBase> {
public:
    using AdvType = MavAdvEnum::AdvType;
    using LoadType = MavAdvEnum::LoadType;
    using StatisType = MavAdvEnum::StatisType;

    static inline const std::string TAG = "Ad.MavAdvObjectBase";
    static constexpr float kRetryDelay = 20.0f;

    // Objects are made through this, so that the load-type rule sees the derived class.
    template <class T>
    static std::shared_ptr<T> create(const MavAdvObjectClass& cls, const std::string& arg, int loadType) {
        auto made = std::make_shared<T>();
        made->constructed(cls, arg, loadType);
        return made;
    }

    ~MavAdvObjectBase() override;

    // ---- for the deriving module ----
    virtual AdvType advType() const = 0;
    // The advertising network's name, for statistics.
    virtual std::string advertiser() const = 0;
    virtual LoadType support_loadType() const = 0;
    // Set-up once the module is configured.
    virtual void initAdv() = 0;
    virtual void playAdv(const MavJson& data) = 0;
    virtual void loadAdv() = 0;
    virtual void closeAdv() = 0;
    virtual bool isReady() = 0;
    virtual void clickAdv();

    // ---- state ----
    const std::string& arg() const { return arg_; }
    LoadType loadType() const { return loadType_; }
    const std::string& className() const { return className_; }
    const std::string& fullClassName() const { return fullClassName_; }
    bool adBaseConfigSuccess() const { return adBaseConfigSuccess_; }
    // True for the first time runs initAdv.
    void setAdBaseConfigSuccess(bool value);
    bool configSuccess() const { return configSuccess_; }
    // True for the first time: not loaded; a preload object preloads at once, an ordinary
    // one counts as loaded.
    void setConfigSuccess(bool value);
    bool isLoaded() const { return isLoaded_; }
    bool isloading() const { return isloading_; }
    bool loadWillShow() const { return loadWillShow_; }
    bool isPlaying() const { return isPlaying_; }
    const std::optional<MavError>& loadError() const { return loadError_; }
    // The delegate of the request playing, while it lives and is not destroyed.
    std::shared_ptr<MavAdvDelegate> dele() const;

    // ---- the module's reports ----
    void setIsLoaded(bool isLoaded, bool delay);
    void perload(bool delay);
    void mav_startLoad();
    void mav_loadSuccess();
    void mav_loadFailed(const MavError& error);
    void mav_showSuccess();
    void mav_showFailed(const MavError& error);
    void mav_didClicked();
    void mav_didSkip();
    void mav_didClosed(int count);
    void closeAD(MavAdvDelegate& d);
    std::string statisAdvType() const { return MavAdvEnum::statisAdvType(advType()); }

    // ---- the request's side ----
    // A new handle whose steps open, close and click this object.
    std::shared_ptr<MavAdvAD> createAdvAD(std::shared_ptr<MavAdvItem> advItem);
    // The show step: opens the request, or refuses it with an error on the delegate.
    void openAdv(MavAdvDelegate& d);

    // One statistics row and one "/sdk/advObjectReportMessage" for the request of `d`
    // (the request playing when null); nothing without a request.
    void reportAdvLog(StatisType type, const std::string& failMsg, const std::string& showCount,
                      MavAdvDelegate* d = nullptr);

protected:
    MavAdvObjectBase() = default;

private:
    void constructed(const MavAdvObjectClass& cls, const std::string& arg, int loadType);
    void refuse(MavAdvDelegate& d, const std::string& errMsg, const std::string& statisMsg);
    // After a play or a failed load: a preload object loads again, an ordinary one counts as loaded.
    void reload(bool delay);
    void closeStep(MavAdvDelegate& d);

    std::string arg_;
    LoadType loadType_ = LoadType::ordinary;
    std::string className_, fullClassName_;
    bool adBaseConfigSuccess_ = false;
    bool configSuccess_ = false;
    bool isLoaded_ = false;
    bool isloading_ = false;
    bool loadWillShow_ = false;
    std::optional<MavError> loadError_;
    bool isPlaying_ = false;
    std::weak_ptr<MavAdvDelegate> dele_;
    std::shared_ptr<MavTimer> retryTimer_;
};

template <class T>
MavAdvObjectClass MavAdvObjectClass::of(std::string name, std::string fullName) {
    MavAdvObjectClass cls{std::move(name), std::move(fullName), nullptr};
    cls.create = [n = cls.name, f = cls.fullName](const std::string& arg, int loadType) {
        return std::shared_ptr<MavAdvObjectBase>(MavAdvObjectBase::create<T>(MavAdvObjectClass{n, f, nullptr}, arg, loadType));
    };
    return cls;
}
