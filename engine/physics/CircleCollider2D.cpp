/*
 * Gives the shape builder a disc at the offset; a new radius waits for the next rebuild.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

void CircleCollider2D::SetRadius(float localUnits) {
    r = localUnits;
    MarkDirty();
}

void CircleCollider2D::BuildShape(detail::ShapeBuilder& b) const { b.AddCircle(offset(), r); }

}  // namespace Engine
