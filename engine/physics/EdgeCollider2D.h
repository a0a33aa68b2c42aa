#pragma once
#include "engine/physics/Collider2D.h"

namespace Engine {

// A chain of segments through points (local units). Open by default (the last point is not joined
// to the first); both faces of every segment collide.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return pts; }
    void SetPoints(std::vector<Vector2> localPoints);
    bool closed() const { return loop; }
    void SetClosed(bool on);  // join the last point back to the first
protected:
    void BuildShape(detail::ShapeBuilder& builder) const override;

private:
    std::vector<Vector2> pts{{-0.5f, 0}, {0.5f, 0}};
    bool loop = false;
};

}  // namespace Engine
