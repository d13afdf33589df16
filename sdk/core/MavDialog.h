#pragma once
// A stand-alone SDK dialog above everything (sorting order 32767) with a transparent tap
// catcher; the game's UI input is off from Show until Dismiss (or the dialog's end).
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class MavDialog {
public:
    static constexpr int SORTING_ORDER = 32767;
    using Callback = std::function<void(MavDialog&)>;

    MavDialog();
    ~MavDialog();
    MavDialog(const MavDialog&) = delete;
    MavDialog& operator=(const MavDialog&) = delete;

    // Two buttons with a no-callback ("MavDialogTwo"), else one ("MavDialogOne"); empty
    // texts keep the template's.
    void Show(const std::string& title, const std::string& content, Callback yes, Callback no);
    // Two buttons with their texts; needs a no-callback.
    void Show(const std::string& title, const std::string& content, const std::string& yesText,
              const std::string& noText, Callback yes, Callback no);
    void Dismiss();
    void Yes();
    void No();

    engine::GameObject* dialogObject() const { return _dialog.get(); }
    engine::GameObject* instance() const { return _parent.get(); }

private:
    void build(bool twoButtons, const std::string& title, const std::string& content);

    engine::Ref<engine::GameObject> _dialog;
    engine::Ref<engine::GameObject> _parent;
    std::string _title, _content;
    Callback _yesCallback, _noCallback;
};
