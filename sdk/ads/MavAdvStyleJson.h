#pragma once
// Reading a style from the configuration's JSON, shared by the banner and custom managers.
#include <initializer_list>
#include <string>

#include "sdk/ads/MavAdvStyle.h"
#include "sdk/core/MavJson.h"

struct MavAdvStyleJson {
    // The value when it is an object, else an empty object.
    static MavJson objectOrEmpty(const MavJson& value);
    // The first of the candidates that is an object, else an empty object.
    static MavJson firstObject(std::initializer_list<const MavJson*> candidates);
    // "x", "y", "width" and "height" as JSON numbers; a missing or other value keeps the
    // style's default.
    static void read(const MavJson& layout, MavAdvStyleBase& style);
    // The value as JSON text, "null" when absent.
    static std::string text(const MavJson* value);
};
