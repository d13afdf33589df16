/*
 * Lists the text mesh fields that templates can set and copies carry over, and registers the class
 * for creation by name.
 */
#include "platform/engine/TextMesh.h"

#include "platform/engine/Template.h"

namespace engine {

const FieldList* TextMesh::templateFields() const {
    // Built on the first call and shared by every instance.
    static const FieldList f{field("text", &TextMesh::text),
                             field("alignment", &TextMesh::alignment),
                             field("anchor", &TextMesh::anchor),
                             field("fontSize", &TextMesh::fontSize),
                             field("characterSize", &TextMesh::characterSize),
                             field("lineSpacing", &TextMesh::lineSpacing),
                             field("color", &TextMesh::color)};
    return &f;
}

ENGINE_REGISTER_COMPONENT(TextMesh);

}  // namespace engine
