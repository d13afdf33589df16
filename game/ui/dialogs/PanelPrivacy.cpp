/*
 * Fills one text field in two stages. onLoaded copies a matching layout text into text_desc and
 * sends the request; onPolicyReply later overwrites that text, but only when the reply is a JSON
 * object with a string under policyText. Each early return there keeps what is already on screen.
 */
#include "game/ui/dialogs/PanelPrivacy.h"
#include "framework/view/PanelRegistry.h"

#include "game/channel/MavWebRequest.h"
#include "game/ui/dialogs/AdvanceSettingData.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"

void PanelPrivacy::onLoaded() {
    // The pointer form of any_cast gives null for an empty or different context instead of
    // throwing, so the panel then works with default settings.
    const auto* data = std::any_cast<AdvanceSettingData>(&context);
    AdvanceSettingData ctx = data ? *data : AdvanceSettingData{};
    ui::TextField* desc = text_desc.get();
    if (desc && ctx.comeFrom && !ctx.comeFrom->empty()) {
        // An unknown comeFrom selects nothing, and text_desc keeps its own layout text.
        ui::TextField* builtIn = *ctx.comeFrom == "oppopolicy"          ? text_desc_oppopolicy.get()
                                 : *ctx.comeFrom == "oppocorvathpolicy" ? text_desc_oppocorvathpolicy.get()
                                 : *ctx.comeFrom == "oppofendrelpolicy" ? text_desc_oppofendrelpolicy.get()
                                                                       : nullptr;
        if (builtIn) desc->setText(builtIn->text());
    }
    // The request follows the built-in text, so even an immediate reply is not overwritten by it.
    engine::Ref<PanelPrivacy> self(this);
    MavWebRequest::GetRequest(ctx.url, [self](bool ok, const std::string& text) {
        if (PanelPrivacy* p = self.get()) p->onPolicyReply(ok, text);
    });
    if (ctx.title && !ctx.title->empty())
        if (auto* title = labelTitle.get()) title->setText(*ctx.title);
    if (desc && list) {
        desc->removeFromParent();
        list->addChild(desc);
    }
}

void PanelPrivacy::onPolicyReply(bool ok, const std::string& text) {
    if (isDisposed() || !ok) return;
    // Exceptions are off: malformed text yields a discarded value, which the is_object test also
    // rejects.
    engine::Json doc = engine::Json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::warning("PanelPrivacy: the policy reply is no JSON object");
        return;
    }
    auto it = doc.find("policyText");
    if (it == doc.end() || !it->is_string()) {
        engine::Log::warning("PanelPrivacy: the policy reply has no policyText");
        return;
    }
    if (auto* desc = text_desc.get()) desc->setText(it->get<std::string>());
}

void PanelPrivacy::on_click_buttonYes() {
    engine::Log::info("---> on_click_buttonYes");
    close(false);
}

REGISTER_PANEL(PanelPrivacy);
