// The live project turned into the plain snapshot that the work file and the export are written
// from, and a project rebuilt from a snapshot that a work file gave.
#pragma once
#include <string>
#include <vector>

#include "editor/project.h"
#include "package/project_snapshot.h"

namespace editor {

package::ProjectSnapshot TakeSnapshot(const Project& project);

// Loads every part of the snapshot into `project`, which holds one empty stage: stage by stage
// through AddStage, each part through the stage's own operations, then the saved positions,
// names and visibility of the parts that loaded. A part that fails to load is reported by its
// constructor and left out. Selections and the current stage that name nothing loaded (a
// damaged file, or parts that failed) fall back to the last one loaded, or -1 for an empty list.
// True when every part of the snapshot loaded.
// The pictures decode ahead on every core while the parts are loaded in order, so the boxes
// come in the same order as from a load on one thread.
bool RestoreSnapshot(const package::ProjectSnapshot& snapshot, Project& project);

// The pictures that a copy of `stage` loads, in the order it loads them, to be decoded ahead.
std::vector<std::string> PicturePaths(const Stage& stage);

}  // namespace editor
