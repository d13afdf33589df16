#pragma once
// The day cells of the sign-in dialog ("item0".."item6" of "ui://sign/PanelSign"): days 1
// to 6 are CustomItemSign cells, day 7 a CustomItemSignLarge cell. Each shows its day's
// reward from sign_db and one of four looks (controller "c1") from the sign-in calendar;
// the cells only display, the dialog's buttons sign.
#include <cstdint>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

namespace db_d {
struct sign_db;
}

// "c1" looks of both cells.
struct SignCellLook {
    static constexpr int32_t FUTURE = 0;
    static constexpr int32_t TAKEN = 1;
    static constexpr int32_t TODAY = 2;
    // CustomItemSign: tomorrow, which a video can take now; CustomItemSignLarge: a past
    // day that was not taken.
    static constexpr int32_t SPECIAL = 3;
};

class CustomItemSign : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://sign/CustomItemSign"; }
    // Stores the day, sets the look, and shows the row's count "x{0}", icon and day label
    // ("c2" page dayId - 1). A day without a row is logged and keeps the package's texts.
    void setDay(int32_t dayId);
    // The look of day k while day c is the current day.
    static int32_t lookOf(int32_t k, int32_t c);

    // Bound to no node.
    void on_click_buttonRewardAd();
    void on_click_buttonReward();
    void on_click_buttonUnarrived();

    int32_t dayId = 0;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::TextField> labelAmount;

    EXPORT_NODES(CustomItemSign, EXPORT_NODE(CC, loaderIcon), EXPORT_NODE(CC, labelAmount))
};

class CustomItemSignLarge : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://sign/CustomItemSignLarge"; }
    void setDay(int32_t dayId);
    static int32_t lookOf(int32_t k, int32_t c);

    int32_t dayId = 0;
    engine::Ref<ui::TextField> labelAmount;

    EXPORT_NODES(CustomItemSignLarge, EXPORT_NODE(CC, labelAmount))
};

namespace sign_cells {
// The day's row, logged when missing; sets the cell's "c1" page to `look` and its
// labelAmount to "x{0}" with the row's count.
const db_d::sign_db* fill(ui::Component& cell, int32_t dayId, int32_t look, ui::TextField* labelAmount);
}  // namespace sign_cells
