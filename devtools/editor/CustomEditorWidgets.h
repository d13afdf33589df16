#pragma once
// The editor widgets of the package "debug", built as these classes wherever the package
// names their items (class registration). Only the option widget carries logic: a title
// and a combo box whose options hold values matched by identity.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"

// A tick box (a button with the tick image "CC_imageGou").
class CustomEditorCheckBox : public CustomButton {
public:
    std::string getSourceName() override { return "ui://debug/CustomEditorCheckBox"; }
    engine::Ref<ui::Image> imageGou;
    EXPORT_NODES(CustomEditorCheckBox, EXPORT_NODE(CC, imageGou))
};

class CustomEditorColor : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://debug/CustomEditorColor"; }
    engine::Ref<ui::TextField> titleText;
    engine::Ref<ui::Graph> colorGraph;
    EXPORT_NODES(CustomEditorColor, EXPORT_NODE(cc, titleText), EXPORT_NODE(cc, colorGraph))
};

class CustomEditorInput : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://debug/CustomEditorInput"; }
    engine::Ref<ui::TextField> titleText;
    engine::Ref<ui::TextInput> input;
    EXPORT_NODES(CustomEditorInput, EXPORT_NODE(cc, titleText), EXPORT_NODE(cc, input))
};

class CustomEditorSlider : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://debug/CustomEditorSlider"; }
    engine::Ref<ui::TextField> titleText;
    engine::Ref<ui::Slider> slider;
    EXPORT_NODES(CustomEditorSlider, EXPORT_NODE(cc, titleText), EXPORT_NODE(cc, slider))
};

class CustomEditorTextrue : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://debug/CustomEditorTextrue"; }
    engine::Ref<ui::TextField> titleText;
    engine::Ref<ui::Image> texture;
    EXPORT_NODES(CustomEditorTextrue, EXPORT_NODE(cc, titleText), EXPORT_NODE(cc, texture))
};

// A titled combo box over options that each hold a value. Values are shared objects and
// compare by identity: setValue selects the option holding that very object (the last
// one when several do, as the box has one selected index), and an equal copy selects
// nothing.
class CustomEditorOption : public CustomComponent {
public:
    using Value = std::shared_ptr<const std::any>;
    struct CustomOptionData {
        std::string desc;  // the text in the combo box
        Value value;
        CustomOptionData() = default;
        CustomOptionData(std::string d, Value v) : desc(std::move(d)), value(std::move(v)) {}
    };
    using ChangeCallback = std::function<void(const Value&)>;

    std::string getSourceName() override { return "ui://debug/CustomEditorOption"; }

    // Sets the title text.
    void setTitle(const std::string& title);
    // Fills the combo box with each option's desc, in order, and keeps the options.
    void init(std::vector<CustomOptionData> options);
    // Ignored for a null value; otherwise keeps it and selects the option holding it.
    void setValue(Value value);
    const Value& getValue() const { return _value; }
    // Adds one more change handler: the kept value becomes the value of the option now
    // selected, then callback(value) runs when given.
    void onChangeCallback(ChangeCallback callback);

    const std::vector<CustomOptionData>& options() const { return _options; }

    Value _value;
    std::vector<CustomOptionData> _options;
    engine::Ref<ui::TextField> titleText;
    engine::Ref<ui::ComboBox> tab;
    EXPORT_NODES(CustomEditorOption, EXPORT_NODE(cc, titleText), EXPORT_NODE(cc, tab))
};
