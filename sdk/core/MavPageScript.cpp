/*
 * Forwards the SDK's page calls to the one installed page object, which lives in a slot that the
 * engine's static reset empties. Each forwarder looks the page up anew, so installing, replacing
 * or removing a page takes effect from the next call.
 */
#include "sdk/core/MavPageScript.h"

#include "platform/engine/StaticReset.h"

namespace MavSDK::Wasm {
namespace {
std::shared_ptr<MavPage>& pageSlot() {
    static std::shared_ptr<MavPage> page;
    return page;
}
const bool kReset = engine::StaticReset::add("MavPageScript", [] { pageSlot().reset(); });
}  // namespace

void MavPageScript::setPage(std::shared_ptr<MavPage> page) { pageSlot() = std::move(page); }
// The pointer is borrowed from the slot: a later setPage or static reset may destroy the page, so
// don't store it.
MavPage* MavPageScript::page() { return pageSlot().get(); }

void MavPageScript::Mav_Init(const std::string& callbackId) {
    if (auto* p = page()) p->Mav_Init(callbackId);
}
void MavPageScript::Mav_Request(const std::string& cmd) {
    if (auto* p = page()) p->Mav_Request(cmd);
}
void MavPageScript::Mav_ReadFile(const std::string& param, const std::string& callbackId) {
    if (auto* p = page()) p->Mav_ReadFile(param, callbackId);
}
void MavPageScript::Mav_WriteFile(const std::string& file, const std::string& data) {
    if (auto* p = page()) p->Mav_WriteFile(file, data);
}
void MavPageScript::Mav_DeleteFile(const std::string& file) {
    if (auto* p = page()) p->Mav_DeleteFile(file);
}
std::string MavPageScript::Mav_Config() {
    auto* p = page();
    return p ? p->Mav_Config() : std::string();
}

}  // namespace MavSDK::Wasm
