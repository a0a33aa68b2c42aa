/*
 * Evaluates keyed curves by cubic Hermite interpolation between the two keys around a time,
 * holding the end values outside the keyed range. The constructors and `AddKey` keep the keys
 * sorted by time, which the binary search in `Evaluate` relies on.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
bool byTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keyList(keys) {
    // Stable, so keys sharing a time keep the order given, and the last of them starts the next
    // segment.
    std::stable_sort(keyList.begin(), keyList.end(), byTime);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keyList(std::move(keys)) {
    std::stable_sort(keyList.begin(), keyList.end(), byTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Linear(0, 1, 0.25, 0) gets slope -4; equal times get 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

int AnimationCurve::AddKey(Keyframe key) {
    // A key with an existing time goes after those already there.
    auto it = std::upper_bound(keyList.begin(), keyList.end(), key, byTime);
    it = keyList.insert(it, key);
    return static_cast<int>(it - keyList.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keyList.empty()) return 0;
    // NaN fails both range checks below, and the search would then return the end iterator.
    if (std::isnan(time)) return keyList.front().value;
    if (time <= keyList.front().time) return keyList.front().value;
    if (time >= keyList.back().time) return keyList.back().value;
    // First key after time; the segment is [k - 1, k].
    auto it = std::upper_bound(keyList.begin(), keyList.end(), Keyframe{time, 0}, byTime);
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // An infinite tangent makes a step: the left value holds until the next key's time.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while `s` runs from 0 to 1, hence the factor `dt`.
    // EaseInOut(0, 0, 1, 1) at 0.25 gives 0.15625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Engine
