/*
 * Turns loosely typed configuration JSON into usable style values, so that a value of the wrong
 * kind leads to an empty object or a default instead of an error.
 */
#include "sdk/ads/MavAdvStyleJson.h"

#include "sdk/core/MavTools.h"

MavJson MavAdvStyleJson::objectOrEmpty(const MavJson& value) {
    return value.is_object() ? value : MavJson::object();
}

MavJson MavAdvStyleJson::firstObject(std::initializer_list<const MavJson*> candidates) {
    for (const MavJson* c : candidates)
        if (c && c->is_object()) return *c;
    return MavJson::object();
}

void MavAdvStyleJson::read(const MavJson& layout, MavAdvStyleBase& style) {
    // Each current field is passed as its own fallback: a layout of {"width": 320} changes the
    // width and leaves x, y and height as they were.
    style.x = MavTools::getDoubleValue(layout, "x", style.x);
    style.y = MavTools::getDoubleValue(layout, "y", style.y);
    style.width = MavTools::getDoubleValue(layout, "width", style.width);
    style.height = MavTools::getDoubleValue(layout, "height", style.height);
}

std::string MavAdvStyleJson::text(const MavJson* value) { return value ? value->dump() : "null"; }
