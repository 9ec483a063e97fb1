// The audio device of the kit's sounds, opened while the kit starts.
#pragma once

namespace kit {

// Opens the device, or SDL's dummy driver when there is none: a machine without sound runs on
// silently. False only when even that fails; the sounds then fail to load.
bool OpenSoundDevice();
void CloseSoundDevice();

}  // namespace kit
