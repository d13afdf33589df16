#include "devtools/editor/CustomEditorWidgets.h"

#include "framework/view/RegisterKez.h"

REGISTER_KEZ_CLASS(CustomEditorCheckBox);
REGISTER_KEZ_CLASS(CustomEditorColor);
REGISTER_KEZ_CLASS(CustomEditorInput);
REGISTER_KEZ_CLASS(CustomEditorOption);
REGISTER_KEZ_CLASS(CustomEditorSlider);
REGISTER_KEZ_CLASS(CustomEditorTextrue);

void CustomEditorOption::setTitle(const std::string& title) {
    if (auto* t = titleText.get()) t->setText(title);
}

void CustomEditorOption::init(std::vector<CustomOptionData> options) {
    _options = std::move(options);
    std::vector<std::string> items;
    items.reserve(_options.size());
    for (const auto& o : _options) items.push_back(o.desc);
    if (auto* box = tab.get()) box->setItems(std::move(items));
}

void CustomEditorOption::setValue(Value value) {
    if (!value) return;
    _value = std::move(value);
    auto* box = tab.get();
    for (size_t i = 0; i < _options.size(); ++i)
        if (_options[i].value == _value && box) box->setSelectedIndex(static_cast<int>(i));
}

void CustomEditorOption::onChangeCallback(ChangeCallback callback) {
    auto* box = tab.get();
    if (!box) return;
    engine::Ref<CustomEditorOption> self(this);
    box->onChanged([self, callback = std::move(callback)](ui::EventContext&) {
        CustomEditorOption* me = self.get();
        if (!me || !me->tab) return;
        int i = me->tab->selectedIndex();
        if (i >= 0 && static_cast<size_t>(i) < me->_options.size()) me->_value = me->_options[static_cast<size_t>(i)].value;
        if (callback) callback(me->_value);
    });
}
