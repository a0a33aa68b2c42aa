#include "framework/core/ZeltoExtensions.h"

#include "engine/Format.h"
#include "engine/Object.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Zelto::Common {

using Engine::Vector3;

Vector3 ZeltoExtensions::GetGroupCenterPosition(const Engine::Transform* transform) {
    if (!transform || transform->childCount() == 0) return {};
    Vector3 sum;
    for (int i = 0; i < transform->childCount(); ++i) sum += transform->GetChild(i)->position();
    return sum * (1.0f / static_cast<float>(transform->childCount()));
}

Vector3 ZeltoExtensions::Clip(Vector3 v, Vector3 minClip, Vector3 maxClip) {
    auto clip = [](float x, float lo, float hi) { return std::max(std::min(x, hi), lo); };
    return {clip(v.x, minClip.x, maxClip.x), clip(v.y, minClip.y, maxClip.y), clip(v.z, minClip.z, maxClip.z)};
}

void ZeltoExtensions::TransferAllChildren(Engine::Transform* source, Engine::Transform* destination) {
    if (!source || !destination) return;
    std::vector<Engine::Transform*> children;
    for (int i = 0; i < source->childCount(); ++i) children.push_back(source->GetChild(i));
    for (auto* c : children) c->SetParent(destination);
}

void ZeltoExtensions::DestroyAllChildren(Engine::Transform* transform) {
    if (!transform) return;
    for (int i = 0; i < transform->childCount(); ++i) Engine::Destroy(transform->GetChild(i)->gameObject());
}

void ZeltoExtensions::DestroyAllChildrenImmediate(Engine::Transform* transform) {
    if (!transform) return;
    while (transform->childCount() > 0) Engine::DestroyImmediate(transform->GetChild(0)->gameObject());
}

Engine::DateTime ZeltoExtensions::ToDateTime(int64_t timestamp) { return Engine::DateTime::FromUnixMs(timestamp); }

std::string ZeltoExtensions::BoolText(bool value) { return value ? "True" : "False"; }

std::string ZeltoExtensions::ToPercentage(double ratio) {
    if (!std::isfinite(ratio)) return ToInvariantFixedPointString(ratio);
    return Engine::Format::Grouped(ratio * 100, 2) + " %";
}

std::string ZeltoExtensions::GetTimerText(double seconds) {
    return GetFormettedTimeSpan(Engine::TimeSpan::FromSeconds(std::ceil(seconds)));
}

std::string ZeltoExtensions::GetFormettedTimeSpan(const Engine::TimeSpan& ts) {
    auto n = [](int v) { return std::to_string(v); };
    if (ts.Days() >= 1)
        return n(ts.Days()) + " d " + n(ts.Hours()) + " h " + n(ts.Minutes()) + " m " + n(ts.Seconds()) + " s";
    if (ts.Hours() >= 1) return n(ts.Hours()) + " h " + n(ts.Minutes()) + " m " + n(ts.Seconds()) + " s";
    if (ts.Minutes() >= 1) return n(ts.Minutes()) + " m " + n(ts.Seconds()) + " s";
    return n(ts.Seconds()) + " s";
}

bool ZeltoExtensions::IsValidBundleIndentifierElement(std::string_view s) {
    if (s.empty()) return false;
    return std::none_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

std::string ZeltoExtensions::ToAlphanumericUnderscore(std::string_view s) {
    std::string out;
    for (char c : s) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (keep) out += c;
    }
    return out;
}

namespace {
// Rounded to `significant` digits, then written in fixed point with at most 339 decimals.
std::string fixedPoint(double v, int significant) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    std::string text(buf);
    size_t e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    int exponent = std::atoi(text.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string whole, frac;
    if (exponent >= 0) {
        size_t wholeLen = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= wholeLen) whole = digits + std::string(wholeLen - digits.size(), '0');
        else {
            whole = digits.substr(0, wholeLen);
            frac = digits.substr(wholeLen);
        }
    } else {
        whole = "0";
        frac = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    if (frac.size() > 339) frac.resize(339);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (whole == "0" && frac.empty()) return "0";
    return (v < 0 ? "-" : "") + whole + (frac.empty() ? "" : "." + frac);
}
}  // namespace

std::string ZeltoExtensions::ToInvariantFixedPointString(double number) { return fixedPoint(number, 15); }
std::string ZeltoExtensions::ToInvariantFixedPointString(float number) { return fixedPoint(number, 7); }

}  // namespace Zelto::Common
