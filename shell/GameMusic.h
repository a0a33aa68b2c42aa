#pragma once
// The game's background music: a short loop made here (bass and an arpeggio over four chords),
// synthesized the first time it plays, so a run without sound never makes it.
#include "engine/audio/AudioSource.h"

namespace GameMusic {

inline constexpr int SampleRate = 22050;
inline constexpr float LoopSeconds = 8;  // four bars of four beats at 120 beats a minute

Engine::AudioClipPtr Lobby();                      // "Music/Lobby", made once a run
std::vector<float> MakeLobbyLoop(int sampleRate);  // the loop's samples, in [-1, 1]

}  // namespace GameMusic
