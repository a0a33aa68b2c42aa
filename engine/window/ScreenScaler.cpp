/*
 * Resamples a picture in two passes with fixed-point weights. SetSize works out, for each output
 * column and row, which source pixels it reads and how much of each. Update compares the source
 * with its stored copy row by row and calls makeRow for the output rows that read a changed one.
 * Until SetSize has given sizes above zero, Update does nothing and reports no rows.
 */
#include "engine/window/ScreenScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Engine {

std::vector<std::vector<ScreenScaler::Tap>> ScreenScaler::taps(int n, int m) {
    std::vector<std::vector<Tap>> all(static_cast<size_t>(m));
    double scale = static_cast<double>(m) / n;  // output pixels per source pixel
    for (int o = 0; o < m; ++o) {
        std::vector<std::pair<int, double>> w;
        if (scale <= 1) {
            // The source span the output pixel covers, each source pixel by its share of it.
            double a = o / scale, b = (o + 1) / scale;
            // Shrinking 3 pixels to 2, output 0 spans 0 to 1.5: source 0 weighs 1/1.5 and source 1
            // 0.5/1.5, stored as 2731 and 1365.
            for (int i = static_cast<int>(std::floor(a)); i < n && i < b; ++i) {
                double overlap = std::min(b, i + 1.0) - std::max(a, static_cast<double>(i));
                if (overlap > 1e-9) w.emplace_back(i, overlap / (b - a));
            }
        } else {
            // Maps pixel centres, not edges. Growing 2 to 4, output 1 lands at 0.25 and mixes
            // sources 0 and 1 by 0.75 and 0.25; output 0 lands at -0.25 and clamps to source 0
            // alone.
            double p = (o + 0.5) / scale - 0.5;
            int i = static_cast<int>(std::floor(p));
            double f = p - i;
            int lo = std::clamp(i, 0, n - 1), hi = std::clamp(i + 1, 0, n - 1);
            if (lo == hi) w.emplace_back(lo, 1.0);
            else w = {{lo, 1 - f}, {hi, f}};
        }
        auto& t = all[static_cast<size_t>(o)];
        uint32_t total = 0;
        for (auto [i, weight] : w) {
            auto q = static_cast<uint32_t>(std::lround(weight * kOne));
            if (q == 0) continue;
            t.push_back({i, q});
            total += q;
        }
        // When so many pixels share the span that each weight rounds to 0, one stands in and gets
        // all of kOne below.
        if (t.empty()) t.push_back({std::clamp(static_cast<int>(o / scale), 0, n - 1), 0});
        // Rounding leftovers go to the heaviest tap, so a flat colour stays exactly that colour.
        auto heaviest =
            std::max_element(t.begin(), t.end(), [](const Tap& x, const Tap& y) { return x.weight < y.weight; });
        // When the total exceeds kOne the unsigned difference wraps, and the addition wraps it
        // back to the right weight.
        heaviest->weight += kOne - total;
    }
    return all;
}

void ScreenScaler::SetSize(int sw, int sh, int ow, int oh) {
    srcW = std::max(0, sw);
    srcH = std::max(0, sh);
    outW = std::max(0, ow);
    outH = std::max(0, oh);
    if (srcW == 0 || srcH == 0 || outW == 0 || outH == 0) srcW = srcH = outW = outH = 0;
    columns = srcW ? taps(srcW, outW) : decltype(columns){};
    rows = srcH ? taps(srcH, outH) : decltype(rows){};
    last.assign(static_cast<size_t>(srcW) * srcH, 0);
    out.assign(static_cast<size_t>(outW) * outH, 0);
    sums.assign(static_cast<size_t>(srcW) * 4, 0);
    whole = true;
}

void ScreenScaler::makeRow(const uint32_t* source, int y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (const Tap& r : rows[static_cast<size_t>(y)]) {
        const uint32_t* s = source + static_cast<size_t>(r.index) * srcW;
        uint32_t* acc = sums.data();
        for (int x = 0; x < srcW; ++x, acc += 4) {
            uint32_t p = s[x];
            acc[0] += (p >> 24) * r.weight;
            acc[1] += ((p >> 16) & 255) * r.weight;
            acc[2] += ((p >> 8) & 255) * r.weight;
            acc[3] += (p & 255) * r.weight;
        }
    }
    uint32_t* o = out.data() + static_cast<size_t>(y) * outW;
    // Each pass leaves a factor of kOne, so the result is divided by kOne squared; adding half
    // rounds to nearest.
    constexpr uint64_t half = uint64_t(kOne) * kOne / 2;
    for (int x = 0; x < outW; ++x) {
        uint64_t a[4] = {0, 0, 0, 0};
        for (const Tap& c : columns[static_cast<size_t>(x)]) {
            const uint32_t* s = sums.data() + 4 * static_cast<size_t>(c.index);
            for (int k = 0; k < 4; ++k) a[k] += uint64_t(s[k]) * c.weight;
        }
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v = v << 8 | static_cast<uint32_t>(std::min<uint64_t>(255, (a[k] + half) / (uint64_t(kOne) * kOne)));
        o[x] = v;
    }
}

ScreenScaler::Rows ScreenScaler::Update(const uint32_t* source) {
    // Starts inverted so min works from the first remade row. Remade rows 3 and 9 give [3, 10),
    // unchanged rows between included.
    Rows changed{outH, 0};
    if (!source || outW == 0) return {};
    std::vector<char> dirty(static_cast<size_t>(srcH), whole ? 1 : 0);
    const size_t rowBytes = static_cast<size_t>(srcW) * sizeof(uint32_t);
    if (!whole)
        for (int y = 0; y < srcH; ++y)
            dirty[static_cast<size_t>(y)] = std::memcmp(source + static_cast<size_t>(y) * srcW,
                                                        last.data() + static_cast<size_t>(y) * srcW, rowBytes) != 0;
    for (int y = 0; y < outH; ++y) {
        bool remake = false;
        for (const Tap& r : rows[static_cast<size_t>(y)]) remake = remake || dirty[static_cast<size_t>(r.index)];
        if (!remake) continue;
        makeRow(source, y);
        changed.first = std::min(changed.first, y);
        changed.last = y + 1;
    }
    // Rows that compared equal already match, so only dirty ones are copied for the next
    // comparison.
    for (int y = 0; y < srcH; ++y)
        if (dirty[static_cast<size_t>(y)])
            std::memcpy(last.data() + static_cast<size_t>(y) * srcW, source + static_cast<size_t>(y) * srcW, rowBytes);
    whole = false;
    return changed.empty() ? Rows{} : changed;
}

}  // namespace Engine
