#pragma once
// The screen's picture at the size it has in the window: an area average when shrinking (each
// window pixel the mean of the screen pixels it covers), linear when growing. Each new picture is
// compared with the last one and only the window rows whose screen rows changed are made again,
// so a ticking countdown costs a few rows, not the whole screen.
#include <cstdint>
#include <vector>

namespace Engine {

class ScreenScaler {
public:
    // The rows of the output that changed: [first, last); empty when first == last.
    struct Rows {
        int first = 0, last = 0;
        bool empty() const { return first >= last; }
    };

    // Source (screen) and output (window picture) sizes in pixels; the next Update makes all rows.
    void SetSize(int sourceWidth, int sourceHeight, int outputWidth, int outputHeight);
    // Takes the next source picture (ARGB32, premultiplied, rows top to bottom, width x height of
    // the source) and brings the output up to date.
    Rows Update(const uint32_t* source);

    const std::vector<uint32_t>& output() const { return out; }  // ARGB32, rows top to bottom
    int width() const { return outW; }
    int height() const { return outH; }

private:
    struct Tap {
        int index;
        uint32_t weight;  // of kOne
    };
    static constexpr uint32_t kOne = 1 << 12;
    // For each output position, the source positions it reads and their weights (summing to kOne).
    static std::vector<std::vector<Tap>> taps(int sourceSize, int outputSize);
    void makeRow(const uint32_t* source, int y);

    int srcW = 0, srcH = 0, outW = 0, outH = 0;
    std::vector<std::vector<Tap>> columns, rows;
    std::vector<uint32_t> last;  // the previous source picture
    std::vector<uint32_t> out;
    std::vector<uint32_t> sums;  // one source row's channels weighted vertically
    bool whole = true;           // the next Update makes every row
};

}  // namespace Engine
