#pragma once
// A loader inside a mask ("ui://main/CustomMaskLoader") that shows a picture handed over
// at run time (the share panel's recorded frame). The caller keeps owning the engine
// texture; the loader's wrapper only shows it.
#include <memory>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/engine/Asset.h"
#include "platform/ui/Loader.h"

class CustomMaskLoader : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://main/CustomMaskLoader"; }

    // Shows the texture in `canvas` (null clears it).
    void setTexture(const std::shared_ptr<engine::Texture2D>& texture);

    engine::Ref<ui::Loader> canvas;

    EXPORT_NODES(CustomMaskLoader, EXPORT_NODE(cc, canvas))
};
