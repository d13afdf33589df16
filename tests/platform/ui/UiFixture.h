#pragma once
// UI test world: a 720 x 1280 screen (root scale 1, stage = root space), helpers to
// build node trees from descriptor entries and to press the pointer.
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "support/World.h"

namespace colony::test {

class UiWorld : public World {
protected:
    void SetUp() override {
        World::SetUp();
        engine::Screen::setSize(720, 1280);
        root = &ui::Root::inst();
        root->applyScreenSize();
    }

    // A node built from a descriptor entry, added to the root.
    ui::Node* build(const std::string& json) {
        ui::Node* n = ui::ObjectFactory::buildChild(nlohmann::json::parse(json), "");
        root->addChild(n);
        return n;
    }
    ui::Component* box(const std::string& name, ui::Component* parent, float x, float y, float w, float h) {
        auto* c = ui::make<ui::Component>();
        c->setName(name);
        c->setPosition(x, y);
        c->setSize(w, h);
        c->setOpaque(true);
        parent->addChild(c);
        return c;
    }
    // Pointer at a stage position (y down), delivered by the next frame.
    static void down(float x, float y, int id = 0) { engine::Input::pointerDown(ui::Root::stageToScreen({x, y}), id); }
    static void move(float x, float y, int id = 0) { engine::Input::pointerMove(ui::Root::stageToScreen({x, y}), id); }
    static void up(float x, float y, int id = 0) { engine::Input::pointerUp(ui::Root::stageToScreen({x, y}), id); }
    void click(float x, float y) {
        down(x, y);
        up(x, y);
        frames(1);
    }

    ui::Root* root = nullptr;
};

}  // namespace colony::test
