/*
 * Cuts a polygon into index triples by clipping ears from a doubly linked ring of corners. Each
 * round of GetTriangles has split() classify the remaining nodes, emits the first ear with its two
 * neighbours and unlinks it, until two nodes remain. The ring is used up on the way, so the
 * compare axis must be set before GetTriangles runs.
 */
#include "framework/core/Triangulation.h"

#include <algorithm>

#include "platform/engine/Log.h"

Triangulation::NodeManager::NodeManager(const std::vector<engine::Vector3>& corners) {
    for (size_t i = 0; i < corners.size(); ++i) {
        auto n = std::make_unique<Node>();
        n->id = static_cast<int>(i);
        n->vertex = corners[i];
        _nodeList.push_back(n.get());
        storage_.push_back(std::move(n));
    }
    const size_t count = _nodeList.size();
    for (size_t i = 0; i < count; ++i) {
        // Adding count before subtracting keeps the unsigned index from wrapping: with 4 corners,
        // node 0 gets (0 + 4 - 1) % 4 = 3.
        _nodeList[i]->lastNode = _nodeList[(i + count - 1) % count];
        _nodeList[i]->nextNode = _nodeList[(i + 1) % count];
    }
}

void Triangulation::NodeManager::remove(Node* node) {
    node->lastNode->nextNode = node->nextNode;
    node->nextNode->lastNode = node->lastNode;
    // Only the ring entry goes; storage_ still owns the node, so pointers to it stay valid.
    _nodeList.erase(std::find(_nodeList.begin(), _nodeList.end(), node));
}

Triangulation::Triangulation(std::vector<engine::Vector3> polygonVertexs)
    : _polygonVertexs(std::move(polygonVertexs)), _nodeManager(_polygonVertexs) {}

float Triangulation::axis(engine::Vector3 v) const {
    switch (_compareAxle) {
        case CompareAxle::X: return v.x;
        case CompareAxle::Y: return v.y;
        case CompareAxle::Z: return v.z;
    }
    return v.y;
}

bool Triangulation::inTriangle(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) const {
    using V = engine::Vector3;
    float c1 = axis(V::cross(p - a, p - b));
    float c2 = axis(V::cross(p - b, p - c));
    float c3 = axis(V::cross(p - c, p - a));
    // Either sign pattern counts as inside, so winding does not matter here; zeros count too, so a
    // vertex on an edge blocks the ear.
    return (c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 <= 0 && c2 <= 0 && c3 <= 0);
}

Triangulation::SplitResult Triangulation::split() const {
    SplitResult r;
    std::vector<Node*> candidates;
    // Ring order starting at the first node of the list.
    Node* first = _nodeManager.FirstNode();
    Node* node = first;
    do {
        engine::Vector3 c = engine::Vector3::cross(node->vertex - node->lastNode->vertex, node->nextNode->vertex - node->vertex);
        // A straight corner gives 0 and stays an ear candidate.
        if (axis(c) > 0)
            r.concaveVertexs.push_back(node);
        else {
            r.raisedVertexs.push_back(node);
            candidates.push_back(node);
        }
        node = node->nextNode;
    } while (node != first);
    for (Node* n : candidates) {
        bool ear = true;
        // Starts past the next node and stops at the previous one, skipping the triangle's own
        // corners; with three nodes left nothing is tested.
        for (Node* other = n->nextNode->nextNode; other != n->lastNode; other = other->nextNode) {
            if (inTriangle(other->vertex, n->lastNode->vertex, n->vertex, n->nextNode->vertex)) {
                ear = false;
                break;
            }
        }
        if (ear) r.polygonEars.push_back(n);
    }
    return r;
}

std::optional<std::vector<int>> Triangulation::GetTriangles() {
    _vertexsSequence.clear();
    while (_nodeManager.LinkedListLength() > 2) {
        SplitResult r = split();
        if (r.polygonEars.empty()) {
            engine::Log::warning("GetTriangles null");
            return std::nullopt;
        }
        // A square wound 0, 1, 2, 3 with convex corners yields 3, 0, 1 and then 3, 1, 2.
        Node* ear = r.polygonEars.front();
        _vertexsSequence.push_back(ear->lastNode->id);
        _vertexsSequence.push_back(ear->id);
        _vertexsSequence.push_back(ear->nextNode->id);
        _nodeManager.remove(ear);
    }
    return _vertexsSequence;
}
