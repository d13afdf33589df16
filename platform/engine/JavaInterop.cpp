/*
 * Keeps one process-wide table from class name to implementation, which JavaClass::find() consults
 * once to build a handle. The handle then shares ownership of the implementation, so its calls go
 * on working after the name is unregistered or the table is cleared, until dispose() lets go.
 */
#include "platform/engine/JavaInterop.h"

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace engine {
namespace {
// Built on first use, so a registration made during static initialisation finds it ready.
std::map<std::string, std::shared_ptr<JavaClassImpl>>& classes() {
    static std::map<std::string, std::shared_ptr<JavaClassImpl>> table;
    return table;
}
const bool kReset = StaticReset::add("JavaClasses", [] { JavaClasses::reset(); });
}  // namespace

std::shared_ptr<JavaClass> JavaClass::find(const std::string& className) {
    auto impl = JavaClasses::lookup(className);
    if (!impl) {
        Log::error("JavaClass not found: " + className);
        return nullptr;
    }
    return std::make_shared<JavaClass>(className, std::move(impl));
}

std::string JavaClass::callStatic(const std::string& method, const std::vector<std::string>& args) {
    return impl_ ? impl_->callStatic(method, args) : std::string();
}

void JavaClasses::registerClass(const std::string& className, std::shared_ptr<JavaClassImpl> impl) {
    // A name already taken gets the new implementation; handles found earlier keep the old one.
    classes()[className] = std::move(impl);
}
void JavaClasses::unregisterClass(const std::string& className) { classes().erase(className); }
std::shared_ptr<JavaClassImpl> JavaClasses::lookup(const std::string& className) {
    auto it = classes().find(className);
    return it == classes().end() ? nullptr : it->second;
}
void JavaClasses::reset() { classes().clear(); }

}  // namespace engine
