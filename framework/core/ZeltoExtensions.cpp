/*
 * Stateless helpers for the framework and its screens: pointer and animator queries, texture and
 * vector arithmetic, handling of a transform's children, and text for times, percentages and
 * numbers. The number writers share one path: nonFinite takes out NaN and the infinities,
 * decimalOf splits what is left into digits and a decimal exponent, and fixedPoint or the general
 * form places the point and the sign. The timer and percentage texts are thin layers over other
 * helpers here and the engine's formatter.
 */
#include "framework/core/ZeltoExtensions.h"

#include "engine/Device.h"
#include "engine/Format.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Zelto::Common {

using Engine::Vector3;

bool ZeltoExtensions::IsPointerOverUIObject() {
    if (!Engine::EventSystem::current()) return false;
    auto at = Engine::Input::touchCount() > 0 ? Engine::Input::GetTouch(0).position : Engine::Input::mousePosition();
    return !Engine::EventSystem::RaycastAll(at).empty();
}

bool ZeltoExtensions::HasParameter(const Engine::Animator* animator, std::string_view paramName,
                                   Engine::AnimatorParameterType paramType) {
    return animator && animator->HasParameter(paramName, paramType);
}

std::shared_ptr<Engine::Texture2D> ZeltoExtensions::ToTexture(Engine::Color color, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // Premultiplied ARGB32, as the drawing layer reads its textures.
    const float a = Engine::Clamp01(color.a);
    // Each colour is scaled by alpha before it is rounded: red 1.0 at alpha 0.5 gives 127.5,
    // rounded to 128, the same as the alpha byte, so a channel cannot exceed its alpha.
    auto channel = [a](float c) { return static_cast<uint32_t>(std::lround(Engine::Clamp01(c) * a * 255)); };
    // Alpha is cast to an unsigned type before the shift so that 255 << 24 stays in range; opaque
    // red becomes 0xFFFF0000.
    const uint32_t pixel = static_cast<uint32_t>(std::lround(a * 255)) << 24 | channel(color.r) << 16 |
                           channel(color.g) << 8 | channel(color.b);
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    std::fill(texture->pixels().begin(), texture->pixels().end(), pixel);
    return texture;
}

Vector3 ZeltoExtensions::GetGroupCenterPosition(const Engine::Transform* transform) {
    // The childless case has to leave here, because the result below is divided by the child
    // count.
    if (!transform || transform->childCount() == 0) return {};
    Vector3 sum;
    for (int i = 0; i < transform->childCount(); ++i) sum += transform->GetChild(i)->position();
    return sum * (1.0f / static_cast<float>(transform->childCount()));
}

Vector3 ZeltoExtensions::Clip(Vector3 v, Vector3 minClip, Vector3 maxClip) {
    // The minimum is applied last and so wins when the bounds are crossed: x = 5 with lo = 4 and
    // hi = 2 goes to 2, then to 4.
    auto clip = [](float x, float lo, float hi) { return std::max(std::min(x, hi), lo); };
    return {clip(v.x, minClip.x, maxClip.x), clip(v.y, minClip.y, maxClip.y), clip(v.z, minClip.z, maxClip.z)};
}

void ZeltoExtensions::TransferAllChildren(Engine::Transform* source, Engine::Transform* destination) {
    if (!source || !destination) return;
    // Re-parenting changes source's child list, so indexes read during the moves would shift under
    // the loop.
    std::vector<Engine::Transform*> children;
    for (int i = 0; i < source->childCount(); ++i) children.push_back(source->GetChild(i));
    for (auto* c : children) c->SetParent(destination);
}

void ZeltoExtensions::DestroyAllChildren(Engine::Transform* transform) {
    if (!transform) return;
    // A plain index walk works because destruction waits for the end of the frame and the child
    // count holds still meanwhile.
    for (int i = 0; i < transform->childCount(); ++i) Engine::Destroy(transform->GetChild(i)->gameObject());
}

// Children leave the list at once here, so child 0 is taken until none remain; an advancing index
// would skip some.
void ZeltoExtensions::DestroyAllChildrenImmediate(Engine::Transform* transform) {
    if (!transform) return;
    while (transform->childCount() > 0) Engine::DestroyImmediate(transform->GetChild(0)->gameObject());
}

Engine::DateTime ZeltoExtensions::ToDateTime(int64_t timestamp) { return Engine::DateTime::FromUnixMs(timestamp); }

std::string ZeltoExtensions::BoolText(bool value) { return value ? "True" : "False"; }

std::string ZeltoExtensions::PlatformName() {
    return Engine::Device::platform() == Engine::RuntimePlatform::Android ? "Android" : "IPhonePlayer";
}

std::string ZeltoExtensions::ToPercentage(double ratio) {
    // Non-finite ratios come back as bare words such as "NaN", without a percent sign.
    if (!std::isfinite(ratio)) return ToInvariantFixedPointString(ratio);
    return Engine::Format::Grouped(ratio * 100, 2) + " %";
}

std::string ZeltoExtensions::GetTimerText(double seconds) {
    // Rounding up keeps a countdown above zero while time remains: 0.2 shows "1 s", and 59.2
    // becomes 60 and shows "1 m 0 s".
    return GetFormettedTimeSpan(Engine::TimeSpan::FromSeconds(std::ceil(seconds)));
}

std::string ZeltoExtensions::GetFormettedTimeSpan(const Engine::TimeSpan& ts) {
    auto n = [](int v) { return std::to_string(v); };
    // Units below the largest are written even when they are zero, so 3600 seconds reads "1 h 0 m
    // 0 s".
    if (ts.Days() >= 1)
        return n(ts.Days()) + " d " + n(ts.Hours()) + " h " + n(ts.Minutes()) + " m " + n(ts.Seconds()) + " s";
    if (ts.Hours() >= 1) return n(ts.Hours()) + " h " + n(ts.Minutes()) + " m " + n(ts.Seconds()) + " s";
    if (ts.Minutes() >= 1) return n(ts.Minutes()) + " m " + n(ts.Seconds()) + " s";
    return n(ts.Seconds()) + " s";
}

bool ZeltoExtensions::IsValidBundleIndentifierElement(std::string_view s) {
    if (s.empty()) return false;
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    return std::none_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

std::string ZeltoExtensions::ToAlphanumericUnderscore(std::string_view s) {
    std::string out;
    for (char c : s) {
        // Explicit ranges keep the result independent of the locale and drop the bytes of
        // non-ASCII characters.
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (keep) out += c;
    }
    return out;
}

namespace {
// |v| rounded to `significant` digits: its digits without trailing zeros (at least one) and the
// decimal exponent of the first.
struct Decimal {
    std::string digits;
    int exponent = 0;
};
// printf does the rounding, including any carry into the exponent: 1250 at 7 digits prints as
// 1.250000e+03, which gives digits "125" and exponent 3. The value must be finite, since "inf" and
// "nan" have no 'e' to split at. The sign is dropped, and callers put it back.
Decimal decimalOf(double v, int significant) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    std::string text(buf);
    size_t e = text.find('e');
    Decimal d;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    d.exponent = std::atoi(text.c_str() + e + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

const char* nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return nullptr;
}

// Rounded to `significant` digits, then written in fixed point with at most 339 decimals.
std::string fixedPoint(double v, int significant) {
    if (const char* text = nonFinite(v)) return text;
    // Negative zero compares equal to 0 too, so it is written without a sign.
    if (v == 0) return "0";
    auto [digits, exponent] = decimalOf(v, significant);
    std::string whole, frac;
    // The first exponent + 1 digits form the whole part: "125" with exponent 1 splits into "12"
    // and "5", while exponent 4 pads it to "12500".
    if (exponent >= 0) {
        size_t wholeLen = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= wholeLen) whole = digits + std::string(wholeLen - digits.size(), '0');
        else {
            whole = digits.substr(0, wholeLen);
            frac = digits.substr(wholeLen);
        }
    } else {
        whole = "0";
        // For 0.00125 the digits are "125" and the exponent is -3, so two zeros go in front and
        // the decimals are "00125".
        frac = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    if (frac.size() > 339) frac.resize(339);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (whole == "0" && frac.empty()) return "0";
    return (v < 0 ? "-" : "") + whole + (frac.empty() ? "" : "." + frac);
}
}  // namespace

std::string ZeltoExtensions::ToInvariantGeneralString(float number) {
    constexpr int significant = 7;
    if (const char* text = nonFinite(number)) return text;
    if (number == 0) return "0";
    auto [digits, exponent] = decimalOf(number, significant);
    // The exponent is that of the rounded digits: 1500000 has 6 and stays in fixed point, 15000000
    // has 7 and goes on to the exponent form.
    if (exponent >= -4 && exponent < significant) return fixedPoint(number, significant);
    std::string out;
    if (number < 0) out += '-';
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1, std::string::npos);
    }
    char e[16];
    // The sign is written separately, so the padding to two digits applies to the magnitude alone:
    // -5 gives "E-05".
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += e;
    return out;
}

std::string ZeltoExtensions::ToInvariantFixedPointString(double number) { return fixedPoint(number, 15); }
// Seven digits hide what widening a float to double brings out: 0.1f would read 0.100000001490116
// at 15 digits, but reads "0.1" here.
std::string ZeltoExtensions::ToInvariantFixedPointString(float number) { return fixedPoint(number, 7); }

}  // namespace Zelto::Common
