#pragma once
// The background music: the audio source beside it plays from the scene's start while "Audio"
// reads 1 (absent reads 1). Switching the sound on again takes effect at the next start.
#include "engine/Object.h"

class AudioController : public Engine::Component {
public:
    static bool SoundOn();  // "Audio" reads 1
    void stopSoundIfPlaying();

protected:
    void Start() override;
};
