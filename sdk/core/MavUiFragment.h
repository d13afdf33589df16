#pragma once
// Base of the SDK's canvas dialogs: a full-screen overlay canvas of its own (inactive at
// first, registered with MavUiManager) holding the dialog's template instance. Keep
// fragments in shared pointers: their buttons keep them alive until Destroy().
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class MavUiFragment : public std::enable_shared_from_this<MavUiFragment> {
public:
    explicit MavUiFragment(const std::string& name = "MavUiFragment");
    virtual ~MavUiFragment() = default;
    MavUiFragment(const MavUiFragment&) = delete;
    MavUiFragment& operator=(const MavUiFragment&) = delete;

    engine::GameObject* canvasObject() const { return canvasObject_.get(); }

    // Sizes, positions and fonts of obj and its descendants adapted to the screen.
    static void optimizeUI(engine::GameObject* obj);
    static void optimizeText(engine::GameObject* obj);
    void setVisible(bool visible);
    // Unregisters and destroys the canvas.
    void Destroy();

protected:
    // An instance of the template under the canvas; null (logged) when it is missing.
    engine::GameObject* instantiateTemplate(const std::string& templateName);
    // Sets the text of the named descendant when `text` is given.
    static void setText(engine::GameObject* root, const std::string& name, const std::optional<std::string>& text);
    // Adds a click listener to the named descendant's button.
    static void onClick(engine::GameObject* root, const std::string& name, std::function<void()> fn);

private:
    engine::Ref<engine::GameObject> canvasObject_;
};
