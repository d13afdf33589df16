#pragma once
// Registration of the game's custom component classes with the UI toolkit's object
// factory: registerClass() makes the toolkit build each of the 36 package items of
// rows() as the class of the same name, whenever it builds that item (directly, as a
// nested child or as a list item). Items not in the table are built as the toolkit's own
// classes.
//
// The classes live in the game; each registers its creator under its class name with
// REGISTER_KEZ_CLASS(Type) in its .cpp file. A row whose class is not registered when
// registerClass() runs is logged (a warning; an info line for the "debug" items of the
// developer tools, which a build may leave out) and left to the toolkit.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ObjectFactory.h"

struct RegisterKez {
    struct Row {
        const char* url;
        const char* className;
    };
    static constexpr size_t kClassCount = 37;
    static const std::array<Row, kClassCount>& rows();

    using Creator = ui::ObjectFactory::Creator;
    // Returns true so it can initialise a static.
    static bool addClass(const std::string& className, Creator creator);
    static bool hasClass(const std::string& className);
    // The registered classes, and how many items each built since the program started.
    static std::vector<std::string> classNames();
    static int createdCount(const std::string& className);

    // Registers every row, in order, with the current world's object factory.
    static void registerClass();
};

#define REGISTER_KEZ_CLASS(Type)                                                                    \
    static const bool kez_registered_##Type = ::RegisterKez::addClass(#Type, []() -> std::unique_ptr<ui::Component> { \
        return std::unique_ptr<ui::Component>(new Type());                                           \
    })
