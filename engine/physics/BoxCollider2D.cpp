/*
 * Gives the physics world a rectangle: four corners, counter-clockwise around the offset at half
 * the size each way. A new size waits for the next rebuild.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

void BoxCollider2D::SetSize(Vector2 localUnits) {
    boxSize = localUnits;
    MarkDirty();
}

void BoxCollider2D::BuildShape(detail::ShapeBuilder& b) const {
    Vector2 h = boxSize * 0.5f, o = offset();
    Vector2 corners[4] = {
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    b.AddPolygon(corners);
}

}  // namespace Engine
