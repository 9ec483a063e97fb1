// Sounds stream from their files while they play; each handle keeps its own position.
#pragma once

namespace kit {

enum class PlayMode { Normal, Background, Loop };

int LoadSound(const char* path, int bufferCount = 3);  // handle, -1 on failure
int PlaySound(int sound, PlayMode mode, bool fromTop);
int StopSound(int sound);
int IsSoundPlaying(int sound);  // 1 while playing, 0, -1 for a bad handle
int DeleteSound(int sound);
void DeleteAllSounds();

}  // namespace kit
