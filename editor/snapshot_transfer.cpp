#include "editor/snapshot_transfer.h"

#include <algorithm>

#include "kit/kit.h"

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

// What only one kind keeps.
void TakeKindFields(const FashionItem& item, PartSnapshot& saved) {
  saved.category = item.category;
}

void TakeKindFields(const Face& face, PartSnapshot& saved) {
  saved.isDefault = face.isDefault;
  if (face.isDefault != 0) {
    saved.path.clear();  // it has no picture
  }
}

void TakeKindFields(const Word&, PartSnapshot&) {}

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
  package::ForEachItemKind([&](auto kind) {
    const auto list = package::ListOf<kind>(stage);
    package::ItemSnapshots items = package::Items(saved, kind);
    list.ForEach([&](int32_t, const auto& part) {
      items.parts.push_back(SnapshotOf(part));
      TakeKindFields(part, items.parts.back());
    });
    items.selected = list.SelectedSlot();
  });
  return saved;
}

// Appends the saved part, as its kind's page would. Only the name for a default face: it lies
// at (0,0) and is always shown.
void AddSaved(Stage& stage, package::KindTag<package::kFashionKind>, const PartSnapshot& saved) {
  stage.AddFashionItem(saved.path, saved.category);
}

void AddSaved(Stage& stage, package::KindTag<package::kFaceKind>, const PartSnapshot& saved) {
  if (saved.isDefault != 0) {
    stage.AddDefaultFace();
  } else {
    stage.AddFace(saved.path);
  }
}

void AddSaved(Stage& stage, package::KindTag<package::kWordKind>, const PartSnapshot& saved) {
  stage.AddWord(saved.path);
}

bool HasOwnPlace(const Item&) {
  return true;
}

bool HasOwnPlace(const Face& face) {
  return face.isDefault == 0;
}

// The part just appended takes its saved name, and unless it is a default face its place and
// visibility.
template <class Part>
void TakeSavedPlace(Part& part, const PartSnapshot& saved) {
  part.SetName(saved.name);
  if (!HasOwnPlace(part)) {
    return;
  }
  part.x = saved.x;
  part.y = saved.y;
  part.visible = saved.visible;
}

// The rest of the editor relies on an index naming one of `count` things.
int32_t Settled(int32_t index, int32_t count) {
  return index >= 0 && index < count ? index : count - 1;
}

// Into a new empty stage; false when some part did not load.
bool RestoreStage(const StageSnapshot& saved, Stage& stage) {
  bool whole = true;
  if (saved.figurePath) {
    stage.SetFigure(*saved.figurePath, false);
    whole = stage.figure != nullptr;
    if (stage.figure != nullptr) {
      stage.figure->x = saved.figureX;
      stage.figure->y = saved.figureY;
    }
  }
  if (saved.backgroundPath) {
    stage.SetBackground(*saved.backgroundPath);
    whole = whole && stage.background != nullptr;
  }
  if (saved.bgmPath) {
    stage.SetBgm(*saved.bgmPath);
    whole = whole && stage.bgm != nullptr;
  }
  package::ForEachItemKind([&](auto kind) {
    const auto list = package::ListOf<kind>(stage);
    const auto items = package::Items(saved, kind);
    for (size_t j = 0; j < items.parts.size() && j < package::kItemSlots[kind]; ++j) {
      const int32_t before = list.count;
      AddSaved(stage, kind, items.parts[j]);
      if (list.count == before) {
        whole = false;
      } else {
        TakeSavedPlace(*list.At(before), items.parts[j]);
      }
    }
    list.Select(Settled(items.selected, list.count));
  });
  return whole;
}

// The pictures of a stage in the order RestoreStage loads them: a default face has none, and
// the music is no picture.
void AddPicturePaths(const StageSnapshot& saved, std::vector<std::string>& paths) {
  for (const std::optional<std::string>* path : {&saved.figurePath, &saved.backgroundPath}) {
    if (*path) {
      paths.push_back(**path);
    }
  }
  package::ForEachItemKind([&](auto kind) {
    const auto items = package::Items(saved, kind);
    for (size_t j = 0; j < items.parts.size() && j < package::kItemSlots[kind]; ++j) {
      if (items.parts[j].isDefault == 0) {
        paths.push_back(items.parts[j].path);
      }
    }
  });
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

bool RestoreSnapshot(const package::ProjectSnapshot& snapshot, Project& project) {
  const size_t stages = std::min<size_t>(snapshot.stages.size(), package::kStageSlots);
  std::vector<std::string> pictures;
  for (size_t i = 0; i < stages; ++i) {
    AddPicturePaths(snapshot.stages[i], pictures);
  }
  const kit::PicturesAheadScope ahead(pictures);
  bool whole = true;
  for (size_t i = 0; i < stages; ++i) {
    if (i > 0) {
      project.AddStage();
    }
    whole = RestoreStage(snapshot.stages[i], *project.stages[i]) && whole;
  }
  project.current = Settled(snapshot.current, project.count);
  return whole;
}

std::vector<std::string> PicturePaths(const Stage& stage) {
  std::vector<std::string> paths;
  AddPicturePaths(SnapshotOf(stage), paths);
  return paths;
}

}  // namespace editor
