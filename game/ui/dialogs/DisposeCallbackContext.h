#pragma once
// For dialogs whose context carries a callback run when the dialog is disposed: the context
// taken from the opener's payload, and the callback taken out of it so that it runs once.
#include <any>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Log.h"

template <class Ctx>
void readDialogContext(const std::any& payload, std::optional<Ctx>& ctx) {
    if (const auto* c = std::any_cast<Ctx>(&payload)) ctx = *c;
}

// The same for dialogs that need their context: a payload of another type clears ctx and
// is logged with the panel's name; true when ctx was read.
template <class Ctx>
bool readDialogContext(const std::any& payload, std::optional<Ctx>& ctx, const char* panel) {
    ctx.reset();
    readDialogContext(payload, ctx);
    if (!ctx) engine::Log::warning(std::string(panel) + ": opened without its context");
    return ctx.has_value();
}

template <class Ctx>
std::function<void()> takeDisposeCallback(std::optional<Ctx>& ctx) {
    std::function<void()> cb = ctx ? std::move(ctx->callback) : nullptr;
    ctx.reset();
    return cb;
}
