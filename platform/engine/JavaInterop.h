#pragma once
// The platform's named classes with static calls (the phone's Java side). A class is
// registered under its full name by whoever provides it; code takes a handle by name and
// calls static methods with text arguments. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a registered platform class does with a static call.
class JavaClassImpl {
public:
    virtual ~JavaClassImpl() = default;
    // The call's text result ("" for void methods).
    virtual std::string callStatic(const std::string& method, const std::vector<std::string>& args) = 0;
};

// A handle to a registered class; calls after dispose() do nothing.
class JavaClass {
public:
    // The handle, or null (logged) when no class of that name is registered.
    static std::shared_ptr<JavaClass> find(const std::string& className);

    const std::string& className() const { return name_; }
    std::string callStatic(const std::string& method, const std::vector<std::string>& args = {});
    void dispose() { impl_.reset(); }
    bool disposed() const { return !impl_; }

    JavaClass(std::string name, std::shared_ptr<JavaClassImpl> impl) : name_(std::move(name)), impl_(std::move(impl)) {}

private:
    std::string name_;
    std::shared_ptr<JavaClassImpl> impl_;
};

struct JavaClasses {
    static void registerClass(const std::string& className, std::shared_ptr<JavaClassImpl> impl);
    static void unregisterClass(const std::string& className);
    static std::shared_ptr<JavaClassImpl> lookup(const std::string& className);
    static void reset();
};

}  // namespace engine
