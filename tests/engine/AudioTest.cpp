/*
 * Measures what AudioSource makes audible by pulling samples straight from the shared AudioMixer,
 * with no sound device needed. Loudness both measures and advances the mix, so the number and
 * order of its calls decide how far a clip has played. The mixer is one instance for the whole
 * process: a test opens it when it wants sound, and the fixture closes it afterwards.
 */
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace Engine;

namespace {

// The energy of the next n samples of the mix.
double Loudness(int n = 2205) {
    std::vector<float> out(static_cast<size_t>(n));
    AudioMixer::Instance().Mix(out.data(), n);
    double sum = 0;
    for (float v : out) sum += std::fabs(v);
    return sum / n;
}

// A 441 Hz tone of `seconds` at 22,050 samples a second.
AudioClipPtr Tone(float seconds) {
    // 441 Hz at this rate is 50 samples a period, so 0.2 s gives 4,410 samples holding 88 full
    // periods.
    std::vector<float> s(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * 441 * i / 22050.0));
    return AudioClip::FromSamples("tone", 22050, std::move(s));
}

struct Audio : ::testing::Test {
    Runtime rt;
    // Without this, a mixer left open would carry over into a test that expects no output.
    void TearDown() override { AudioMixer::Instance().Close(); }
};

}  // namespace

TEST_F(Audio, WithoutAnOutputSourcesKeepTheirStateAndSoundNothing) {
    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    int made = 0;
    source->clip = AudioClip::Synthesized("made", 22050, 1, [&made] {
        ++made;
        return std::vector<float>(22050, 0.5f);
    });
    source->Play();
    rt.RunFor(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(AudioMixer::Instance().voiceCount(), 0);
    EXPECT_EQ(made, 0) << "nothing is synthesized where no sound plays";
}

TEST_F(Audio, APlayingSourceSoundsUntilStoppedPausedOrAtItsEnd) {
    AudioMixer::Instance().Open(44100);
    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->clip = Tone(0.2f);
    EXPECT_EQ(Loudness(), 0);
    source->Play();
    EXPECT_GT(Loudness(), 0.2);  // a sine of amplitude 0.5 averages about 0.32
    source->Pause();
    EXPECT_EQ(Loudness(), 0);
    source->UnPause();
    EXPECT_GT(Loudness(), 0.2);
    source->volume = 0.5f;
    rt.Frame();
    // Half of about 0.32 is 0.16, inside both bounds. The three sounding reads so far take 6,615
    // of the clip's 8,820 output samples, so the silence after Stop is not the clip's own end.
    double half = Loudness();
    EXPECT_GT(half, 0.1);
    EXPECT_LT(half, 0.2);
    source->Stop();
    EXPECT_EQ(Loudness(), 0);

    // Not looping, the clip ends (0.2 s at 44.1 kHz is 8,820 samples); looping, it goes on.
    source->volume = 1;
    source->Play();
    Loudness(8820);
    EXPECT_EQ(Loudness(), 0);
    EXPECT_EQ(AudioMixer::Instance().voiceCount(), 0);
    source->loop = true;
    source->Play();
    // Three full lengths, well past where the clip ended without looping.
    Loudness(8820 * 3);
    EXPECT_GT(Loudness(), 0.2);
    source->gameObject()->SetActive(false);
    EXPECT_EQ(Loudness(), 0) << "deactivated, it stops";
}
