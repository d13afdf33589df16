/*
 * Declares a component that only holds data, and gives its two enums the name tables and field
 * traits that let them serve as template fields.
 */
#pragma once
// 3D text meshes: the text, its alignment and anchor, size and colour (scale is the
// object's transform).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/FieldExtras.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
template <>
struct EnumNames<TextAlignment> {
    // Names stand in enumerator order; a new enumerator needs its name at the same place.
    static constexpr std::array names{"Left", "Center", "Right"};
};
template <>
struct FieldTraits<TextAlignment> : EnumFieldTraits<TextAlignment> {};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array names{"UpperLeft",   "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
template <>
struct FieldTraits<TextAnchor> : EnumFieldTraits<TextAnchor> {};

// The members are public and writing one triggers nothing in this class. A new member also has to
// join the templateFields list, or templates cannot set it and copies lose it.
class TextMesh : public Component {
public:
    std::string text;
    TextAlignment alignment = TextAlignment::Left;
    TextAnchor anchor = TextAnchor::UpperLeft;
    int fontSize = 0;
    float characterSize = 1;
    float lineSpacing = 1;
    Color color = Color::white();

    const FieldList* templateFields() const override;
};

}  // namespace engine
