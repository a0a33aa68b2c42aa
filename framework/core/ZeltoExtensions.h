#pragma once
#include "engine/DateTime.h"
#include "engine/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class Texture2D;
class Transform;
enum class AnimatorParameterType;
}  // namespace Engine

namespace Zelto::Common {

// Small helpers used across the framework and its screens.
class ZeltoExtensions {
public:
    // Whether a UI ray at the pointer (the first touch, else the mouse) through the current event
    // system hits at least one UI element; false without an event system.
    static bool IsPointerOverUIObject();
    // Whether the animator has a parameter of that name and type; false without an animator.
    static bool HasParameter(const Engine::Animator* animator, std::string_view paramName,
                             Engine::AnimatorParameterType paramType);
    // A new width x height texture filled with the colour; null when a side is not positive.
    static std::shared_ptr<Engine::Texture2D> ToTexture(Engine::Color color, int width, int height);
    // Sum of the world positions of the direct children divided by their count; zero without children.
    static Engine::Vector3 GetGroupCenterPosition(const Engine::Transform* transform);
    // Each component clamped to at most the maximum, then to at least the minimum.
    static Engine::Vector3 Clip(Engine::Vector3 v, Engine::Vector3 minClip, Engine::Vector3 maxClip);
    // Re-parents every direct child of source (collected first) to destination.
    static void TransferAllChildren(Engine::Transform* source, Engine::Transform* destination);
    static void DestroyAllChildren(Engine::Transform* transform);           // at the end of the frame
    static void DestroyAllChildrenImmediate(Engine::Transform* transform);  // at once
    // "True" or "False": how the framework writes a flag in logs and event data.
    static std::string BoolText(bool value);
    // The running platform's name: "Android" or "IPhonePlayer".
    static std::string PlatformName();
    // Unix milliseconds to a UTC date-time.
    static Engine::DateTime ToDateTime(int64_t timestamp);
    // "{0:P2}": the ratio as a percentage with two decimals, invariant culture ("12.50 %").
    static std::string ToPercentage(double ratio);
    // The seconds rounded up to a whole number, then GetFormettedTimeSpan.
    static std::string GetTimerText(double seconds);
    // "1 d 2 h 3 m 4 s", "2 h 3 m 4 s", "3 m 4 s" or "4 s", by the largest non-zero unit.
    static std::string GetFormettedTimeSpan(const Engine::TimeSpan& ts);
    // Not empty and no white-space character.
    static bool IsValidBundleIndentifierElement(std::string_view s);
    // Only a-z, A-Z, 0-9 and '_' kept.
    static std::string ToAlphanumericUnderscore(std::string_view s);
    // Fixed point in the invariant culture, no exponent, no grouping, trailing zeros and a trailing
    // point removed: 2.5 -> "2.5", 3.0 -> "3", 1e-7 -> "0.0000001". Significant digits as the
    // value's type carries them (15 for double, 7 for float).
    static std::string ToInvariantFixedPointString(double number);
    static std::string ToInvariantFixedPointString(float number);
    // The float's general form in the invariant culture: 7 significant digits, fixed point for
    // exponents from -4 to 6, else "1.5E+07" / "1E-05".
    static std::string ToInvariantGeneralString(float number);
};

class ZeltoCollectionExtensions {
public:
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        return list;
    }
};

}  // namespace Zelto::Common
