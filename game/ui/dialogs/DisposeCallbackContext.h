#pragma once
// For dialogs whose context carries a callback run when the dialog is disposed: the context
// taken from the opener's payload, and the callback taken out of it so that it runs once.
#include <any>
#include <functional>
#include <optional>

template <class Ctx>
void readDialogContext(const std::any& payload, std::optional<Ctx>& ctx) {
    if (const auto* c = std::any_cast<Ctx>(&payload)) ctx = *c;
}

template <class Ctx>
std::function<void()> takeDisposeCallback(std::optional<Ctx>& ctx) {
    std::function<void()> cb = ctx ? std::move(ctx->callback) : nullptr;
    ctx.reset();
    return cb;
}
