// Sounds: SDL2_mixer music streamed from the stream table while it plays. SDL2_mixer plays one
// music at a time, so starting a sound pauses the one that was playing, keeping its position.
#include <SDL.h>
#include <SDL_mixer.h>

#include "kit/internal/handle_table.h"
#include "kit/internal/rw_stream.h"
#include "kit/internal/sounds.h"
#include "kit/kit.h"
#include "system/clock.h"

namespace kit {

// Never destroyed, as the pictures' table: the shutdown deletes all sounds after the statics
// made since the first sound are gone.
Sounds& TheSounds() {
  static Sounds* sounds = new Sounds;
  return *sounds;
}

// A sound that has played to its end starts from the top next time.
void NoteFinishedPlay() {
  Sounds& sounds = TheSounds();
  if (sounds.playing == -1 || Mix_PlayingMusic()) {
    return;
  }
  if (Sound* sound = sounds.table.Get(sounds.playing)) {
    sound->position = 0.0;
  }
  sounds.playing = -1;
}

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kOutputChunkSize = 2048;
constexpr int kLoopForever = -1;
constexpr int kPlayOnce = 1;
constexpr int kNoFade = 0;
constexpr int kFinishPollMilliseconds = 5;
constexpr const char* kDummyAudioDriver = "dummy";

// Stops the music without keeping where it was: its sound goes away, or the place is kept already.
void HaltPlaying() {
  Sounds& sounds = TheSounds();
  if (sounds.playing != -1) {
    Mix_HaltMusic();
    sounds.playing = -1;
  }
}

// Stops the music that plays now and keeps where it was.
void PausePlaying() {
  NoteFinishedPlay();
  Sounds& sounds = TheSounds();
  Sound* sound = sounds.table.Get(sounds.playing);
  if (sound == nullptr) {
    return;
  }
  double position = Mix_GetMusicPosition(sound->music);
  sound->position = position > 0.0 ? position : 0.0;
  HaltPlaying();
}

bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  if (Mix_OpenAudio(kOutputRate, MIX_DEFAULT_FORMAT, kOutputChannels, kOutputChunkSize) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

bool OpenSoundDevice() {
  Sounds& sounds = TheSounds();
  sounds.deviceOpen = OpenMixer();
  if (!sounds.deviceOpen) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kDummyAudioDriver, SDL_HINT_OVERRIDE);
    sounds.deviceOpen = OpenMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  return sounds.deviceOpen;
}

void CloseSoundDevice() {
  Sounds& sounds = TheSounds();
  if (sounds.deviceOpen) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sounds.deviceOpen = false;
  }
}

int LoadSound(const char* path) {
  Sounds& sounds = TheSounds();
  if (!sounds.deviceOpen) {
    return -1;
  }
  Mix_Music* music = DecodeRwStream(path, Mix_LoadMUS_RW);
  if (music == nullptr) {
    return -1;
  }
  auto sound = std::make_unique<Sound>();
  sound->music = music;
  return sounds.table.Add(std::move(sound));
}

int PlaySound(int sound, PlayMode mode, bool fromTop) {
  Sounds& sounds = TheSounds();
  Sound* found = sounds.table.Get(sound);
  if (found == nullptr) {
    return -1;
  }
  NoteFinishedPlay();
  if (sounds.playing == sound && !fromTop) {
    return 0;
  }
  PausePlaying();
  double start = fromTop ? 0.0 : found->position;
  int loops = mode == PlayMode::Loop ? kLoopForever : kPlayOnce;
  if (Mix_FadeInMusicPos(found->music, loops, kNoFade, start) != 0) {
    return -1;
  }
  sounds.playing = sound;
  if (mode == PlayMode::Normal) {
    // A normal play returns once the sound has ended.
    while (Mix_PlayingMusic()) {
      sys::SleepMilliseconds(kFinishPollMilliseconds);
    }
    NoteFinishedPlay();
  }
  return 0;
}

int StopSound(int sound) {
  Sounds& sounds = TheSounds();
  if (sounds.table.Get(sound) == nullptr) {
    return -1;
  }
  if (sounds.playing == sound) {
    PausePlaying();
  }
  return 0;
}

bool IsSoundPlaying(int sound) {
  Sounds& sounds = TheSounds();
  if (sounds.table.Get(sound) == nullptr) {
    return false;
  }
  NoteFinishedPlay();
  return sounds.playing == sound;
}

int UnloadSound(int sound) {
  Sounds& sounds = TheSounds();
  if (sounds.playing == sound) {
    HaltPlaying();
  }
  return sounds.table.Remove(sound) ? 0 : -1;
}

void UnloadAllSounds() {
  HaltPlaying();
  TheSounds().table.Clear();
}

}  // namespace kit
