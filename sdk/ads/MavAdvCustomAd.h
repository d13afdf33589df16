#pragma once
// The custom family's two interfaces: the channel advertisement a channel module supplies
// for its advertising network (Init, load, show, close, destroy), and the handle the
// module's callers hold. Its channel also reports closes from the network's side.
#include "sdk/ads/MavAdvStayAd.h"
#include "sdk/ads/MavAdvStyle.h"

class MavChannelCustomAd : public MavChannelStayAd {
public:
    // showBack answers the show, clickBack reports a click, closeBack a close from the
    // network's side.
    virtual void show(const customAd::Style& style, MavAdvResultCallback showBack, MavAdvCallback clickBack,
                      MavAdvCallback closeBack) = 0;
};

class MavAdvCustomAd : public MavAdvStayAd {};
