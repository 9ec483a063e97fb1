// The audio device of the kit's sounds, opened while the kit starts, and the sounds' table,
// shared with the test hooks.
#pragma once
#include <SDL_mixer.h>

#include "kit/internal/handle_table.h"

namespace kit {

// Opens the device, or SDL's dummy driver when there is none: a machine without sound runs on
// silently. False only when even that fails; the sounds then fail to load.
bool OpenSoundDevice();
void CloseSoundDevice();

struct Sound {
  Mix_Music* music = nullptr;
  double position = 0.0;  // seconds; where a play that is not from the top goes on

  ~Sound() {
    if (music != nullptr) {
      Mix_FreeMusic(music);
    }
  }
};

struct Sounds {
  HandleTable<Sound> table;
  bool deviceOpen = false;
  int playing = -1;  // the handle whose music SDL2_mixer plays, -1 for none
};

Sounds& TheSounds();

// A sound that has played to its end starts from the top next time.
void NoteFinishedPlay();

}  // namespace kit
