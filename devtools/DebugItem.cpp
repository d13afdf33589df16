#include "devtools/DebugItem.h"

#include <any>
#include <limits>

#include "framework/core/Format.h"
#include "framework/core/Tools.h"
#include "game/state/mItem.h"
#include "game/state/mgrAlert.h"

namespace {
int32_t asInteger(const CustomEditorOption::Value& value) {
    if (!value) return 0;
    const std::any& v = *value;
    if (const auto* i = std::any_cast<int32_t>(&v)) return *i;
    if (const auto* l = std::any_cast<int64_t>(&v)) return static_cast<int32_t>(*l);
    if (const auto* s = std::any_cast<std::string>(&v)) return Tools::safeParseInt(*s, 0);
    return 0;
}
}  // namespace

void DebugItem::onSelectType(const CustomEditorOption::Value& value) {
    _curItemType = asInteger(value);
    _allItems = mItem::Inst ? mItem::Inst->getAllItem(_curItemType) : std::vector<std::string>{};
    if (auto* list = itemScroll.get()) list->setNumItems(static_cast<int>(_allItems.size()));
}

void DebugItem::onClickItem(const std::string& itemId) {
    _curSelectItem = itemId;
    mgrAlert::alertFmtText("选中[{0}]", itemId);
}

int64_t DebugItem::parseAmount(const std::string& text) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    int64_t n = Tools::safeParseLong(text, 0);
    return n < -kMax || n > kMax ? 0 : n;
}

void DebugItem::on_click_btnAdd() {
    int64_t n = parseAmount(inputBox ? inputBox->text() : std::string());
    if (_curSelectItem.empty()) {
        mgrAlert::alertText("先选择一个物品.");
        return;
    }
    if (n == 0 || !mItem::Inst) return;
    if (n > 0)
        mItem::Inst->addItem(_curSelectItem, n, kReason, 0, false);
    else
        mItem::Inst->subItem(_curSelectItem, -n, kReason);
    mgrAlert::alertFmtText("改变[{0}]数量{1}", _curSelectItem, n);
    onSelectType(std::make_shared<const std::any>(_curItemType));
}

void DebugItem::on_click_btnClose() { close(false); }
