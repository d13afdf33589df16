#pragma once
// Ear clipping of a simple polygon into triangles. Orientation is read from one component
// (the compare axis) of cross products; the corners must be given in the winding that
// makes convex corners come out at or below 0 on that axis.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"

enum class CompareAxle { X = 0, Y = 1, Z = 2 };

class Triangulation {
public:
    struct Node {
        int id = 0;
        engine::Vector3 vertex;
        Node* lastNode = nullptr;
        Node* nextNode = nullptr;
    };

    class NodeManager {
    public:
        explicit NodeManager(const std::vector<engine::Vector3>& corners);
        int LinkedListLength() const { return static_cast<int>(_nodeList.size()); }
        Node* FirstNode() const { return _nodeList.empty() ? nullptr : _nodeList.front(); }
        // Ring order from the first node.
        const std::vector<Node*>& nodes() const { return _nodeList; }
        void remove(Node* node);

    private:
        std::vector<std::unique_ptr<Node>> storage_;
        std::vector<Node*> _nodeList;
    };

    struct SplitResult {
        std::vector<Node*> raisedVertexs;
        std::vector<Node*> concaveVertexs;
        std::vector<Node*> polygonEars;
    };

    explicit Triangulation(std::vector<engine::Vector3> polygonVertexs);

    void SetCompareAxle(CompareAxle compareAxle) { _compareAxle = compareAxle; }
    // Corner indices, three per triangle in the order found; null (logged "GetTriangles
    // null") when a step finds no ear.
    std::optional<std::vector<int>> GetTriangles();

private:
    float axis(engine::Vector3 v) const;
    bool inTriangle(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) const;
    SplitResult split() const;

    CompareAxle _compareAxle = CompareAxle::Y;
    std::vector<engine::Vector3> _polygonVertexs;
    std::vector<int> _vertexsSequence;
    NodeManager _nodeManager;
};
