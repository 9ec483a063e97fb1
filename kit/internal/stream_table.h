// The stream table's side of the kit's start and end.
#pragma once

namespace kit {

// Called by the kit while it starts and ends: the archive layer's hooks, the default set and the
// folder the process started in.
void StartStreams();
void EndStreams();

}  // namespace kit
