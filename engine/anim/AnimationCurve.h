#pragma once
// Keyframed curves: ease curves of tweens and the property curves of animation clips.
#include <initializer_list>
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;  // seconds (or any unit the curve is evaluated in)
    float value = 0;
    float inTangent = 0;   // slope arriving at the key, value per unit of time
    float outTangent = 0;  // slope leaving the key; an infinite tangent holds the value (a step)
};

// A curve through its keys, evaluated as cubic Hermite segments from each key's out tangent to the
// next key's in tangent. Before the first key and after the last one it holds their values.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1): both tangents are its slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-curve from (t0, v0) to (t1, v1): zero tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Inserts a key in time order and returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
    const std::vector<Keyframe>& keys() const { return keyList; }
    int length() const { return static_cast<int>(keyList.size()); }
    bool empty() const { return keyList.empty(); }

    // The curve's value at time; 0 for a curve without keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keyList;
};

}  // namespace Engine
