#pragma once
// An animation clip: a length and keyed curves of properties of an object and its children.
// Scenes author clips in code:
//
//   AnimationClip hide("LineHide", 0.25f);
//   hide.SetCurve("", AnimProperty::ScaleY, AnimationCurve::Linear(0, 1, 0.25f, 0))
//       .SetCurve("Label", AnimProperty::Alpha, AnimationCurve::Linear(0, 1, 0.1f, 0));
#include "engine/Object.h"
#include "engine/anim/AnimationCurve.h"

#include <string>
#include <vector>

namespace Engine {

// The animated properties. Positions, scale and rotation are local; rotation is about z in degrees.
// Anchored positions apply to UI rectangles only. Alpha is the object's canvas-group alpha, or its
// graphic's colour alpha when it has no canvas group.
enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,
    AnchoredPositionX,
    AnchoredPositionY,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationZ,
    Alpha,
};

enum class WrapMode {
    Once,  // plays to its end and stops there
    Loop,  // starts over at its end
};

class AnimationClip {
public:
    struct Binding {
        std::string path;  // below the animated object ("" is the object itself)
        AnimProperty property;
        AnimationCurve curve;  // keyed in seconds of the clip
    };

    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once);

    AnimationClip& SetCurve(std::string path, AnimProperty property, AnimationCurve curve);

    const std::string& name() const { return clipName; }
    float length() const { return clipLength; }
    WrapMode wrapMode() const { return wrap; }
    const std::vector<Binding>& bindings() const { return curves; }

    // The clip time a playing time maps to: wrapped for a loop, held within 0..length otherwise.
    float ClipTime(float time) const;
    // Writes every curve's value at the playing time to the objects below root; paths that do not
    // resolve are skipped.
    void Sample(GameObject* root, float time) const;

private:
    std::string clipName;
    float clipLength = 0;
    WrapMode wrap = WrapMode::Once;
    std::vector<Binding> curves;
};

}  // namespace Engine
