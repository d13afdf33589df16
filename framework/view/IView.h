#pragma once
// Everything built from a UI package item: views, panels and custom components.
#include <string>

namespace ui {
class Node;
}

class IView {
public:
    virtual ~IView() = default;
    // "ui://" + package + "/" + item name.
    virtual std::string getSourceName() = 0;
    // Binds the named child nodes (see ExportNodes.h).
    virtual void getExportNodeNames() = 0;
    virtual void onCreate() {}
    // Binds the child nodes and returns the view itself.
    virtual IView* bindObject(ui::Node* obj) = 0;
};
