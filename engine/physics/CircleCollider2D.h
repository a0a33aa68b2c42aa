#pragma once
#include "engine/physics/Collider2D.h"

namespace Engine {

// A disc centred on the offset; its radius follows the larger of the x and y world scales.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return r; }  // local units, 0.5 by default
    void SetRadius(float localUnits);

protected:
    void BuildShape(detail::ShapeBuilder& builder) const override;

private:
    float r = 0.5f;
};

}  // namespace Engine
