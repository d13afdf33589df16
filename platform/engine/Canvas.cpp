#include "platform/engine/Canvas.h"

#include <algorithm>

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Template.h"

namespace engine {
namespace {
// A function-local static is built on first use, so it is ready even when other static
// initialisers call in early.
std::vector<std::string>& osFonts() {
    static std::vector<std::string> names;
    return names;
}
std::map<std::string, std::shared_ptr<Font>>& standInFonts() {
    static std::map<std::string, std::shared_ptr<Font>> fonts;
    return fonts;
}
// The constant exists for its initialiser, which registers the callback. Fonts already handed out
// live on through their shared pointers.
const bool kReset = StaticReset::add("Font", [] {
    osFonts().clear();
    standInFonts().clear();
});
}  // namespace

const FieldList* Canvas::templateFields() const {
    static const FieldList f{field("renderMode", &Canvas::renderMode), field("sortingOrder", &Canvas::sortingOrder)};
    return &f;
}

const FieldList* CanvasScaler::templateFields() const {
    static const FieldList f{field("uiScaleMode", &CanvasScaler::uiScaleMode),
                             field("referenceResolution", &CanvasScaler::referenceResolution)};
    return &f;
}

// Clears the old size and offset along with setting the anchors, since leftovers would still
// apply. The pivot is left as it was.
void RectTransform::stretchToFill() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

const FieldList* RectTransform::templateFields() const {
    static const FieldList f{field("sizeDelta", &RectTransform::sizeDelta),
                             field("anchoredPosition", &RectTransform::anchoredPosition),
                             field("anchorMin", &RectTransform::anchorMin), field("anchorMax", &RectTransform::anchorMax),
                             field("pivot", &RectTransform::pivot)};
    return &f;
}

// Adds the component when the object has none, so a lookup can change the object.
RectTransform& RectTransform::of(GameObject& obj) {
    if (auto* rt = obj.getComponent<RectTransform>()) return *rt;
    return *obj.addComponent<RectTransform>();
}

std::shared_ptr<Font> Font::createDynamicFontFromOSFont(const std::string& name, int size) {
    auto& names = osFonts();
    // Needs an exact name match, and the list is empty until setInstalledOSFonts() fills it. Each
    // successful call makes a new Font.
    if (std::find(names.begin(), names.end(), name) == names.end()) return nullptr;
    return std::make_shared<Font>(name, size);
}

std::shared_ptr<Font> Font::loadResource(const std::string& path) {
    if (auto font = std::dynamic_pointer_cast<Font>(Resources::load(path, AssetKind::Other))) return font;
    auto& slot = standInFonts()[path];
    if (!slot) slot = std::make_shared<Font>(path);
    return slot;
}

void Font::setInstalledOSFonts(std::vector<std::string> names) { osFonts() = std::move(names); }
const std::vector<std::string>& Font::installedOSFonts() { return osFonts(); }

const FieldList* Image::templateFields() const {
    static const FieldList f{field("color", &Image::color)};
    return &f;
}

float Text::preferredHeight() const {
    if (text.empty()) return 0;
    // Counts newlines only, without wrapping long lines, and a trailing newline adds a line. Two
    // lines at font size 20 give 2 * 20 * 1.2 = 48.
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return static_cast<float>(lines) * static_cast<float>(fontSize) * 1.2f;
}

const FieldList* Text::templateFields() const {
    static const FieldList f{field("text", &Text::text), field("fontSize", &Text::fontSize),
                             field("alignment", &Text::alignment), field("color", &Text::color)};
    return &f;
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

const FieldList* Button::templateFields() const {
    static const FieldList f{field("interactable", &Button::interactable)};
    return &f;
}

void InputField::setText(const std::string& value) {
    // Stopping on an equal value also ends the recursion when a listener sets the same text again.
    if (value == text_) return;
    // Stored before the listeners run, so they already read the new text.
    text_ = value;
    onValueChanged.invoke(text_);
}

const FieldList* InputField::templateFields() const {
    // Bound to the stored text rather than to setText(), so filling it from a template does not
    // call listeners.
    static const FieldList f{field("text", &InputField::text_)};
    return &f;
}

bool Dropdown::select(int index) {
    if (index < 0 || index >= static_cast<int>(options.size())) return false;
    // Unlike setText() above, choosing the current index again still notifies.
    value = index;
    onValueChanged.invoke(index);
    return true;
}

const FieldList* Dropdown::templateFields() const {
    static const FieldList f{field("options", &Dropdown::options), field("value", &Dropdown::value)};
    return &f;
}

const FieldList* ScrollRect::templateFields() const {
    static const FieldList f{field("horizontal", &ScrollRect::horizontal), field("vertical", &ScrollRect::vertical),
                             field("viewport", &ScrollRect::viewport), field("content", &ScrollRect::content)};
    return &f;
}

void ContentSizeFitter::fit() {
    GameObject* obj = gameObject();
    if (!obj) return;
    auto* text = obj->getComponent<Text>();
    auto* rect = obj->getComponent<RectTransform>();
    if (!text || !rect) return;
    // Uses the text as it is now, so a later change needs another fit(). The width is untouched.
    if (verticalFit == PreferredSize) rect->sizeDelta.y = text->preferredHeight();
}

const FieldList* ContentSizeFitter::templateFields() const {
    static const FieldList f{field("verticalFit", &ContentSizeFitter::verticalFit),
                             field("horizontalFit", &ContentSizeFitter::horizontalFit)};
    return &f;
}

int EventTrigger::fire(EventTriggerType type) {
    if (!isActiveAndEnabled()) return 0;
    // Iterates over a copy, so a callback may add or remove triggers without upsetting the loop;
    // such changes count from the next fire().
    auto snapshot = triggers;
    int ran = 0;
    for (auto& e : snapshot)
        if (e.eventID == type && e.callback) {
            e.callback();
            ++ran;
        }
    return ran;
}

bool CanvasTree::click(GameObject& root, const std::string& name) {
    auto* button = find<Button>(root, name);
    // False covers both a missing button and one that refused the click.
    return button && button->click();
}

std::string CanvasTree::text(GameObject& root, const std::string& name) {
    auto* t = find<Text>(root, name);
    // An empty result can mean either no such Text or one with empty text.
    return t ? t->text : std::string();
}

ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_COMPONENT(CanvasScaler);
ENGINE_REGISTER_COMPONENT(GraphicRaycaster);
ENGINE_REGISTER_COMPONENT(RectTransform);
ENGINE_REGISTER_COMPONENT(Image);
ENGINE_REGISTER_COMPONENT(Text);
ENGINE_REGISTER_COMPONENT(Button);
ENGINE_REGISTER_COMPONENT(InputField);
ENGINE_REGISTER_COMPONENT(Dropdown);
ENGINE_REGISTER_COMPONENT(Mask);
ENGINE_REGISTER_COMPONENT(ScrollRect);
ENGINE_REGISTER_COMPONENT(ContentSizeFitter);
ENGINE_REGISTER_COMPONENT(EventTrigger);

}  // namespace engine
