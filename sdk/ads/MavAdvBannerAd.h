#pragma once
// The banner family's two interfaces: the channel advertisement a channel module supplies
// for its advertising network (Init, load, show, close, destroy), and the handle the
// module's callers hold.
#include "sdk/ads/MavAdvStayAd.h"
#include "sdk/ads/MavAdvStyle.h"

class MavChannelBannerAd : public MavChannelStayAd {
public:
    // showBack answers the show; clickBack reports a click on the shown advertisement.
    virtual void show(const bannerAd::Style& style, MavAdvResultCallback showBack, MavAdvCallback clickBack) = 0;
};

class MavAdvBannerAd : public MavAdvStayAd {};
