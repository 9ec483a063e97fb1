#include "editor/snapshot_transfer.h"

#include <algorithm>

namespace editor {
namespace {

using package::PartSnapshot;
using package::StageSnapshot;

template <typename Part>
PartSnapshot SnapshotOf(const Part& part) {
  PartSnapshot saved;
  saved.path = GetPath(part);
  saved.name = part.GetName();
  saved.x = part.x;
  saved.y = part.y;
  saved.visible = part.visible;
  return saved;
}

template <typename Part, size_t N>
std::vector<PartSnapshot> SnapshotsOf(const std::array<std::unique_ptr<Part>, N>& list, int32_t count) {
  std::vector<PartSnapshot> saved;
  for (int32_t i = 0; i < count; ++i) {
    saved.push_back(SnapshotOf(*list[static_cast<size_t>(i)]));
  }
  return saved;
}

StageSnapshot SnapshotOf(const Stage& stage) {
  StageSnapshot saved;
  if (stage.figure != nullptr) {
    saved.figurePath = GetPath(*stage.figure);
    saved.figureX = stage.figure->x;
    saved.figureY = stage.figure->y;
  }
  if (stage.background != nullptr) {
    saved.backgroundPath = GetPath(*stage.background);
  }
  if (stage.bgm != nullptr) {
    saved.bgmPath = GetPath(*stage.bgm);
  }
  saved.fashionItems = SnapshotsOf(stage.fashionItems, stage.fashionCount);
  for (int32_t i = 0; i < stage.fashionCount; ++i) {
    saved.fashionItems[static_cast<size_t>(i)].category = stage.fashionItems[static_cast<size_t>(i)]->category;
  }
  saved.faces = SnapshotsOf(stage.faces, stage.faceCount);
  for (int32_t i = 0; i < stage.faceCount; ++i) {
    PartSnapshot& face = saved.faces[static_cast<size_t>(i)];
    face.isDefault = stage.faces[static_cast<size_t>(i)]->isDefault;
    if (face.isDefault != 0) {
      face.path.clear();  // it has no picture
    }
  }
  saved.words = SnapshotsOf(stage.words, stage.wordCount);
  saved.selFashion = stage.selFashion;
  saved.selFace = stage.selFace;
  saved.selWord = stage.selWord;
  return saved;
}

// The part just appended, when it loaded, takes its saved name, place and visibility.
template <typename Part, size_t N>
void TakeSavedPlace(const std::array<std::unique_ptr<Part>, N>& list, int32_t countBefore, int32_t count,
                    const PartSnapshot& saved) {
  if (count == countBefore) {
    return;  // it failed to load and is left out
  }
  Part& part = *list[static_cast<size_t>(countBefore)];
  part.SetName(saved.name);
  part.x = saved.x;
  part.y = saved.y;
  part.visible = saved.visible;
}

// The rest of the editor relies on an index naming one of `count` things.
int32_t Settled(int32_t index, int32_t count) {
  return index >= 0 && index < count ? index : count - 1;
}

void RestoreStage(const StageSnapshot& saved, Stage& stage) {
  if (saved.figurePath) {
    stage.SetFigure(*saved.figurePath, false);
    if (stage.figure != nullptr) {
      stage.figure->x = saved.figureX;
      stage.figure->y = saved.figureY;
    }
  }
  if (saved.backgroundPath) {
    stage.SetBackground(*saved.backgroundPath);
  }
  if (saved.bgmPath) {
    stage.SetBgm(*saved.bgmPath);
  }
  for (size_t j = 0; j < saved.fashionItems.size() && j < package::kFashionSlots; ++j) {
    int32_t before = stage.fashionCount;
    stage.AddFashionItem(saved.fashionItems[j].path, saved.fashionItems[j].category);
    TakeSavedPlace(stage.fashionItems, before, stage.fashionCount, saved.fashionItems[j]);
  }
  stage.selFashion = Settled(saved.selFashion, stage.fashionCount);
  for (size_t k = 0; k < saved.faces.size() && k < package::kFaceSlots; ++k) {
    const PartSnapshot& face = saved.faces[k];
    if (face.isDefault != 0) {
      // Only the name: the default face lies at (0,0) and is always shown.
      stage.AddDefaultFace();
      stage.faces[static_cast<size_t>(stage.faceCount - 1)]->SetName(face.name);
      continue;
    }
    int32_t before = stage.faceCount;
    stage.AddFace(face.path);
    TakeSavedPlace(stage.faces, before, stage.faceCount, face);
  }
  stage.selFace = Settled(saved.selFace, stage.faceCount);
  for (size_t m = 0; m < saved.words.size() && m < package::kWordSlots; ++m) {
    int32_t before = stage.wordCount;
    stage.AddWord(saved.words[m].path);
    TakeSavedPlace(stage.words, before, stage.wordCount, saved.words[m]);
  }
  stage.selWord = Settled(saved.selWord, stage.wordCount);
}

}  // namespace

package::ProjectSnapshot TakeSnapshot(const Project& project) {
  package::ProjectSnapshot snapshot;
  for (int32_t i = 0; i < project.count; ++i) {
    snapshot.stages.push_back(SnapshotOf(*project.stages[static_cast<size_t>(i)]));
  }
  snapshot.current = project.current;
  return snapshot;
}

void RestoreSnapshot(const package::ProjectSnapshot& snapshot, Project& project) {
  for (size_t i = 0; i < snapshot.stages.size() && i < package::kStageSlots; ++i) {
    if (i > 0) {
      project.AddStage();
    }
    RestoreStage(snapshot.stages[i], *project.stages[i]);
  }
  project.current = Settled(snapshot.current, project.count);
}

}  // namespace editor
