/*
 * Builds the developer panel from a template, finds its nodes by path and turns button, key,
 * dropdown and field events into calls on one listener. Setters keep their value in a member and
 * then apply it to the view, so build() can apply the same members once the nodes exist. Event
 * callbacks hold a weak reference to life_ and do nothing after it expires. A key press goes out
 * to the listener with its label, and InputValue() is the way back in: it edits the field last
 * attached as focused.
 */
#include "sdk/core/MavGoldFingerPanel.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/StaticReset.h"
#include "sdk/core/MavGoldFingerInputEventTrigger.h"
#include "sdk/core/MavLog.h"

namespace {
// Registers resetStatics() with StaticReset as a side effect of initialising this constant.
const bool kReset = engine::StaticReset::add("MavGoldFingerPanel", [] { MavGoldFingerPanel::resetStatics(); });

// Accepts null, so the result of a failed node lookup can be passed in directly.
engine::Button* buttonOf(engine::GameObject* obj) { return obj ? obj->getComponent<engine::Button>() : nullptr; }

// A missing object or one without a Text component is skipped silently; node() has already logged
// missing paths.
void setTextOf(engine::GameObject* obj, const std::string& text) {
    if (auto* t = obj ? obj->getComponent<engine::Text>() : nullptr) t->text = text;
}

// Bytes of the last UTF-8 character of a non-empty text.
size_t lastCharLength(const std::string& text) {
    // The text must not be empty, or size() - 1 wraps around. Continuation bytes have the form
    // 10xxxxxx, so the loop steps back to the lead byte: in "a提" (61 E6 8F 90) it goes from index
    // 3 to 1 and the result is 4 - 1 = 3. The i > 0 test stops it at the start of malformed text.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return text.size() - i;
}
}  // namespace

// The view is built before a listener can be set; that works because the handlers read the
// listener when the event arrives.
MavGoldFingerPanel::MavGoldFingerPanel() : MavUiFragment(CANVAS_NAME) { build(); }

// Looks a path up below the template's root. A missing node is logged and gives null, which the
// helpers and setters tolerate, so one absent node disables only its own control.
engine::GameObject* MavGoldFingerPanel::node(const std::string& path) const {
    engine::GameObject* root = instance_.get();
    engine::Transform* t = root ? root->transform().find(path) : nullptr;
    if (!t) {
        MavLog::logError(GOLD_FINGER_PANEL_PATH, "node missing: " + path);
        return nullptr;
    }
    return t->gameObject();
}

// Wraps a handler so that it runs only while life_ exists. The raw this must not be used before
// that check, and the weak pointer keeps the wrapper from prolonging life_.
std::function<void()> MavGoldFingerPanel::guarded(std::function<void(MavGoldFingerPanel&)> fn) {
    return [this, life = std::weak_ptr<int>(life_), fn = std::move(fn)] {
        if (life.lock()) fn(*this);
    };
}

// Connects a plain button to one listener call. The local copy of the listener keeps it alive
// during the call even if the panel is given another one meanwhile.
void MavGoldFingerPanel::bind(engine::GameObject* obj, std::function<void(MavGoldFingerPanelListener&)> fn) {
    if (auto* button = buttonOf(obj))
        button->onClick.addListener(guarded([fn = std::move(fn)](MavGoldFingerPanel& self) {
            if (auto l = self.listener) fn(*l);
        }));
}

void MavGoldFingerPanel::build() {
    instance_ = instantiateTemplate(GOLD_FINGER_PANEL_PATH);
    engine::GameObject* root = instance_.get();
    // Without a root the node members stay unset; setters still store their values but have no
    // view to change.
    if (!root) return;
    engine::RectTransform::of(*root).anchoredPosition = {0, 0};

    panelObject = node(GOLD_FINGER_PANEL_PATH);
    closeObject = node(CLOSE_PATH);
    if (auto* button = buttonOf(closeObject.get()))
        button->onClick.addListener(guarded([](MavGoldFingerPanel& self) {
            // The keyboard is switched off before the panel hides, so it is not still open at the
            // next showing. Closing works without a listener, which is told last.
            self.SwitchKeyboard(false);
            self.Hide();
            if (auto l = self.listener) l->onClose();
        }));

    setUpKeyboard();

    keyboardSwitchButtonObject = node(CONTENT_PATH + "/KeyboardSwitchButton");
    gameVersionObject = node(CONTENT_PATH + "/GameVersionButton");
    communicationLogObject = node(CONTENT_PATH + "/SDKLogPanel/CommunicationLogButton");
    adLogObject = node(CONTENT_PATH + "/SDKLogPanel/AdLogButton");
    templateIdInputFieldObject = node(CONTENT_PATH + "/TezDebugTemplateIdPanel/InputField");
    tezDebugSwitchButtonObject = node(CONTENT_PATH + "/TezDebugTemplateIdPanel/SwitchButton");
    cityIdObject = node(CONTENT_PATH + "/TezDebugCityIdChoicePanel/CityId");
    cityIdsDropdownObject = node(CONTENT_PATH + "/TezDebugCityIdChoicePanel/Dropdown");
    defaultTezObject = node(CONTENT_PATH + "/CheckTezPanel/CheckTezDefault");
    remoteTezObject = node(CONTENT_PATH + "/CheckTezPanel/CheckTezRemote");
    effectiveTezObject = node(CONTENT_PATH + "/CheckTezPanel/CheckTezEffective");
    testStatisticsSwitchButtonObject = node(CONTENT_PATH + "/StatisticModePanel/SwitchButton");
    testStatisticsStatusTextObject = node(CONTENT_PATH + "/StatisticModePanel/Status");
    testUserIdInputFieldObject = node(CONTENT_PATH + "/StatisticTestUserIdPanel/InputField");
    gameGoldFingerVerifyObject = node(CONTENT_PATH + "/GameGoldFingerPanel/VerifyButton");
    cConfigObject = node(CONTENT_PATH + "/CConfigPanel/CheckCConfig");
    contentSecurityCheckStatusObject = node(CONTENT_PATH + "/SecurityCheckPanel/Status");

    if (auto* button = buttonOf(keyboardSwitchButtonObject.get()))
        button->onClick.addListener(guarded([](MavGoldFingerPanel& self) {
            auto l = self.listener;
            // Without a listener the keys would have no effect, so the keyboard is not toggled
            // either.
            if (!l) return;
            // Toggled before the report, so the listener finds the new state.
            self.SwitchKeyboard(!self.keyboardShown());
            l->onKeyBoardSwitchClick();
        }));
    bind(gameVersionObject.get(), [](MavGoldFingerPanelListener& l) { l.onGameVersionClick(); });
    // 0 and 1 are the manager's CLICK_TYPE values for the communication log and the ad log.
    bind(communicationLogObject.get(), [](MavGoldFingerPanelListener& l) { l.onClick(0, nullptr); });
    bind(adLogObject.get(), [](MavGoldFingerPanelListener& l) { l.onClick(1, nullptr); });
    // 0, 1 and 2 are the manager's TEZ_TYPE values: default, remote and effective.
    bind(defaultTezObject.get(), [](MavGoldFingerPanelListener& l) { l.onTezClick(0); });
    bind(remoteTezObject.get(), [](MavGoldFingerPanelListener& l) { l.onTezClick(1); });
    bind(effectiveTezObject.get(), [](MavGoldFingerPanelListener& l) { l.onTezClick(2); });
    if (auto* button = buttonOf(testStatisticsSwitchButtonObject.get()))
        button->onClick.addListener(guarded([](MavGoldFingerPanel& self) {
            auto l = self.listener;
            if (!l) return;
            // Flips the state and the label first, so the listener receives the new value. This
            // click handler is added once, here, while later refreshes only change the label.
            self.SetTestStatisticsStatus(!self.isTestStatisticsOpen);
            l->onTestStatisticSwitchClick(self.isTestStatisticsOpen);
        }));
    bind(gameGoldFingerVerifyObject.get(), [](MavGoldFingerPanelListener& l) { l.onGameGoldFingerVerifyClick(); });
    bind(cConfigObject.get(), [](MavGoldFingerPanelListener& l) { l.onCConfigClick(); });

    // What the setters kept before the view existed.
    applyCityId();
    applyCityIds();
    // Hands the member to its own setter: the assignment changes nothing, but the call binds the
    // input field.
    SetTemplateId(templateId);
    // Also connects the switch button, which is why that button is not bound above.
    applyTezDebugOpen();
    applyTestStatisticsStatus();
    SetTestUserId(testUserId);
    applyContentSecurityCheckStatus();
    optimizeText(root);
}

// Hides the keyboard and binds its keys, which sit two levels down: rows, then keys. Children
// without a Button are passed over by bind().
void MavGoldFingerPanel::setUpKeyboard() {
    keyboardObject = node(KEYBOARD_PATH);
    engine::GameObject* keyboard = keyboardObject.get();
    if (!keyboard) return;
    keyboard->setActive(false);
    for (int row = 0; row < keyboard->childCount(); ++row) {
        engine::GameObject* keys = keyboard->child(row);
        for (int k = 0; k < keys->childCount(); ++k) {
            // A Ref is captured, not the raw pointer, and is checked at click time. The label is
            // read then too, so the key sends its current text, or an empty text if it has no
            // label.
            engine::Ref<engine::GameObject> key(keys->child(k));
            bind(key.get(), [key](MavGoldFingerPanelListener& l) {
                engine::GameObject* obj = key.get();
                engine::GameObject* label = obj ? obj->childByName("Text") : nullptr;
                auto* text = label ? label->getComponent<engine::Text>() : nullptr;
                l.onKeyboardClick(text ? text->text : std::string());
            });
        }
    }
}

// Runs again on each refresh. The order matters: old listeners go first, then the text is set,
// then the new listener is added, so filling the field is not reported as an edit by the tester.
// report is the listener method that receives the changes of this field.
void MavGoldFingerPanel::bindInput(engine::GameObject* obj, const std::string& id, Report report) {
    auto* field = obj ? obj->getComponent<engine::InputField>() : nullptr;
    if (!field) return;
    // Added at most once per field, or a single selection would be handled several times.
    if (!obj->getComponent<MavGoldFingerInputEventTrigger>()) obj->addComponent<MavGoldFingerInputEventTrigger>();
    field->onValueChanged.removeAllListeners();
    if (!id.empty()) field->setText(id);
    field->onValueChanged.addListener([this, life = std::weak_ptr<int>(life_), id, report](const std::string& text) {
        if (!life.lock() || text == id) return;
        if (auto l = listener) ((*l).*report)(text);
    });
}

void MavGoldFingerPanel::SetCityId(const std::string& text) {
    cityId = text;
    applyCityId();
}

void MavGoldFingerPanel::applyCityId() { setTextOf(cityIdObject.get(), cityId); }

void MavGoldFingerPanel::SetCityIds(int showItem, const std::vector<std::string>& entries) {
    cityIdShowItem = showItem;
    cityIds = entries;
    applyCityIds();
}

// Replaces the options and the listener on each refresh, so neither piles up when the panel is
// opened again.
void MavGoldFingerPanel::applyCityIds() {
    engine::GameObject* obj = cityIdsDropdownObject.get();
    auto* dropdown = obj ? obj->getComponent<engine::Dropdown>() : nullptr;
    if (!dropdown) return;
    dropdown->clearOptions();
    dropdown->addOptions(cityIds);
    dropdown->onValueChanged.removeAllListeners();
    engine::Ref<engine::GameObject> ref(obj);
    dropdown->onValueChanged.addListener([this, life = std::weak_ptr<int>(life_), ref](int index) {
        auto* d = ref ? ref->getComponent<engine::Dropdown>() : nullptr;
        // Checks the index against the dropdown's current options: with three of them, 0 to 2 are
        // accepted.
        if (!life.lock() || !d || index < 0 || index >= static_cast<int>(d->options.size())) return;
        if (auto l = listener) l->onCityIdSelect(d->options[static_cast<size_t>(index)]);
    });
}

void MavGoldFingerPanel::SetTemplateId(const std::string& id) {
    templateId = id;
    bindInput(templateIdInputFieldObject.get(), id, &MavGoldFingerPanelListener::onTemplateIdChanged);
}

void MavGoldFingerPanel::SetTestUserId(const std::string& id) {
    testUserId = id;
    bindInput(testUserIdInputFieldObject.get(), id, &MavGoldFingerPanelListener::onTestUserIdChanged);
}

void MavGoldFingerPanel::SetTezDebugOpen(bool open) {
    isTezDebugOpen = open;
    applyTezDebugOpen();
}

void MavGoldFingerPanel::applyTezDebugOpen() {
    engine::GameObject* obj = tezDebugSwitchButtonObject.get();
    if (!obj) return;
    if (auto* button = buttonOf(obj)) {
        // This method runs after every flip, so the earlier listener has to go: with two attached,
        // one click would flip the state twice and leave it unchanged.
        button->onClick.removeAllListeners();
        button->onClick.addListener(guarded([](MavGoldFingerPanel& self) {
            self.SetTezDebugOpen(!self.isTezDebugOpen);
            if (auto l = self.listener) l->onTezDebugSwitchClick(self.isTezDebugOpen);
        }));
    }
    setTextOf(obj->childByName("Text"), isTezDebugOpen ? "tez调试【开】" : "tez调试【关】");
}

void MavGoldFingerPanel::SetTestStatisticsStatus(bool open) {
    isTestStatisticsOpen = open;
    applyTestStatisticsStatus();
}

void MavGoldFingerPanel::applyTestStatisticsStatus() {
    setTextOf(testStatisticsStatusTextObject.get(), isTestStatisticsOpen ? "【开】" : "【关】");
}

void MavGoldFingerPanel::SetContentSecurityCheckStatus(bool pass) {
    isContentSecurityCheckPass = pass;
    applyContentSecurityCheckStatus();
}

void MavGoldFingerPanel::applyContentSecurityCheckStatus() {
    setTextOf(contentSecurityCheckStatusObject.get(), isContentSecurityCheckPass ? "【是】" : "【否】");
}

void MavGoldFingerPanel::SetGoldFingerPanelListener(std::shared_ptr<MavGoldFingerPanelListener> l) {
    listener = std::move(l);
}

void MavGoldFingerPanel::AttachFocusedInput(engine::GameObject* input) {
    // Only objects with an InputField become the keyboard's target; anything else leaves the
    // previous target in place.
    if (input && input->getComponent<engine::InputField>()) focusedInputObject = input;
}

void MavGoldFingerPanel::DetachFocusedInput(engine::GameObject* input) { AttachFocusedInput(input); }

// Applies one key to the focused field: the clear command empties it, the delete command drops the
// last character, and any other label is appended, so "ab" and key "c" give "abc". Without a
// focused field the key is ignored.
void MavGoldFingerPanel::InputValue(const std::string& value) {
    engine::GameObject* obj = focusedInputObject.get();
    auto* field = obj ? obj->getComponent<engine::InputField>() : nullptr;
    if (!field) return;
    std::string text = field->text();
    if (value == KEYBOARD_CMD_CLEAR) {
        text.clear();
    } else if (value == KEYBOARD_CMD_DELETE) {
        // lastCharLength() needs at least one byte, so an empty text must return here.
        if (text.empty()) return;
        text.erase(text.size() - lastCharLength(text));
    } else {
        text += value;
    }
    field->setText(text);
}

void MavGoldFingerPanel::SwitchKeyboard(bool on) {
    if (engine::GameObject* keyboard = keyboardObject.get()) keyboard->setActive(on);
    // Opening the keyboard forgets the earlier target, so keys type nothing until a field is
    // selected; closing it keeps the target.
    if (on) focusedInputObject.reset();
}

// A missing keyboard counts as hidden.
bool MavGoldFingerPanel::keyboardShown() const {
    engine::GameObject* keyboard = keyboardObject.get();
    return keyboard && keyboard->activeSelf();
}
