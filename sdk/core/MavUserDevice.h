#pragma once
// The device's persistent identity: a generated uuid joined with the remote-configuration
// channel id, kept in SDK storage under "MavUserDevice_uuid", and the channel user's open
// id, fetched through the channel module that registers itself as the source.
#include <functional>
#include <string>

#include "sdk/core/MavSingleton.h"

class MavUserDevice : public MavSingleton<MavUserDevice> {
public:
    static inline const std::string TAG = "Base/MavUserDevice";
    static inline const std::string STORAGE_KEY = "MavUserDevice_uuid";

    using Callback = std::function<void(const std::string&)>;

    // The channel module that can fetch an open id.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void getOpenId(Callback success, Callback fail) = 0;
    };

    // The device uuid, "" when none.
    static std::string uuid();
    // s_game_name of the SDK configuration, "".
    static std::string gameName();

    Delegate* userDelegate() const { return _userDelegate; }
    // A different source clears the cached open id. Not owned.
    void setUserDelegate(Delegate* delegate);
    static void registerDelegate(Delegate* delegate);
    static void getOpenId(Callback success, Callback fail);

    // Replaces the uuid of this run without storing it (an identity the host brings).
    void setUuid(std::string uuid) { _uuid = std::move(uuid); }
    const std::string& channelOpenId() const { return _channelOpenId; }


protected:
    void Init() override;

private:
    std::string _uuid;
    std::string _channelOpenId;
    Delegate* _userDelegate = nullptr;
};
