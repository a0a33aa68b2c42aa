#include "shell/GameMusic.h"

#include <algorithm>
#include <cmath>

namespace GameMusic {

namespace {

constexpr double Pi = 3.14159265358979323846;

double Frequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// Adds a plucked note: a sine with a touch of its octave, a short attack and an exponential decay;
// what runs past the loop's end wraps to its start, so the loop joins without a click.
void Note(std::vector<float>& out, int rate, double start, double seconds, int midiNote, float gain, double decay) {
    size_t n = out.size();
    auto first = static_cast<size_t>(start * rate), count = static_cast<size_t>(seconds * rate);
    double w = 2 * Pi * Frequency(midiNote) / rate;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double attack = std::min(1.0, t / 0.008);
        double release = std::min(1.0, (seconds - t) / 0.05);
        double env = attack * release * std::exp(-t * decay);
        double wave = std::sin(w * static_cast<double>(i)) + 0.3 * std::sin(2 * w * static_cast<double>(i));
        out[(first + i) % n] += static_cast<float>(gain * env * wave);
    }
}

}  // namespace

std::vector<float> MakeLobbyLoop(int rate) {
    std::vector<float> out(static_cast<size_t>(LoopSeconds * rate), 0.0f);
    const double beat = 0.5;
    // C, A minor, F, G: root and the chord's three notes (MIDI numbers).
    const int chords[4][4] = {{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 53, 57, 60}, {43, 55, 59, 62}};
    const int arpeggio[8] = {1, 2, 3, 2, 1, 2, 3, 2};  // chord tones, an eighth note each
    for (int bar = 0; bar < 4; ++bar) {
        const int* c = chords[bar];
        double barStart = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) Note(out, rate, barStart + b * beat, beat * 0.95, c[0], 0.22f, 3.0);
        for (int e = 0; e < 8; ++e) {
            int note = c[arpeggio[e]] + (e >= 4 ? 12 : 0);
            Note(out, rate, barStart + e * beat / 2, beat * 0.9, note, 0.12f, 5.0);
        }
    }
    // Keep the mix inside [-1, 1] with headroom.
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    if (peak > 0.8f)
        for (float& v : out) v *= 0.8f / peak;
    return out;
}

Engine::AudioClipPtr Lobby() {
    static Engine::AudioClipPtr clip = Engine::AudioClip::Synthesized("Music/Lobby", SampleRate, LoopSeconds,
                                                                      [] { return MakeLobbyLoop(SampleRate); });
    return clip;
}

}  // namespace GameMusic
