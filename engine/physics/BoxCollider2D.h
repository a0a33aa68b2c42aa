#pragma once
#include "engine/physics/Collider2D.h"

namespace Engine {

// A rectangle centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return boxSize; }  // local units, (1, 1) by default
    void SetSize(Vector2 localUnits);

protected:
    void BuildShape(detail::ShapeBuilder& builder) const override;

private:
    Vector2 boxSize{1, 1};
};

}  // namespace Engine
