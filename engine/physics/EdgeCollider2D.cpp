/*
 * Gives the shape builder a chain of points, each shifted by the offset, open or closed. New
 * points or a new closed flag wait for the next rebuild.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> localPoints) {
    pts = std::move(localPoints);
    MarkDirty();
}
void EdgeCollider2D::SetClosed(bool on) {
    loop = on;
    MarkDirty();
}

void EdgeCollider2D::BuildShape(detail::ShapeBuilder& b) const {
    std::vector<Vector2> shifted;
    shifted.reserve(pts.size());
    for (auto p : pts) shifted.push_back(p + offset());
    b.AddChain(shifted, loop);
}

}  // namespace Engine
