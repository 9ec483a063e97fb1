#include "editor/project.h"

#include <utility>

#include "editor/item_strips.h"
#include "editor/snapshot_transfer.h"
#include "editor/stage_list.h"
#include "frame/app_state.h"
#include "kit/kit.h"

namespace editor {
namespace {

constexpr int kFontSize = 18;
constexpr int kDefaultThickness = -1;  // the kit's own

// A copied part takes its source's name and place; a default face only its name.
void TakePlace(Item& copy, const Item& source) {
  copy.SetName(source.name);
  copy.x = source.x;
  copy.y = source.y;
  copy.visible = source.visible;
}

void TakePlace(Face& copy, const Face& source) {
  if (source.isDefault == 1) {
    copy.SetName(source.name);
  } else {
    TakePlace(static_cast<Item&>(copy), source);
  }
}

void AppendCopyOf(Stage& to, const FashionItem& item) {
  to.AddFashionItem(GetPath(item), item.category);
}

void AppendCopyOf(Stage& to, const Face& face) {
  if (face.isDefault == 1) {
    to.AddDefaultFace();
  } else {
    to.AddFace(GetPath(face));
  }
}

void AppendCopyOf(Stage& to, const Word& word) {
  to.AddWord(GetPath(word));
}

// Appends a copy of every part of `from`'s list K to `to` (a copy may fail and append nothing)
// and selects the copy of the selected part, or when that failed the last copy made before it,
// or the first copy; none when nothing was copied.
template <package::ItemKind K>
void CopyList(const Stage& from, Stage& to) {
  const auto source = package::ListOf<K>(from);
  const auto copy = package::ListOf<K>(to);
  int32_t selection = package::kNoSelection;
  source.ForEach([&](int32_t i, const auto& part) {
    const int32_t slot = copy.count;
    AppendCopyOf(to, part);
    if (copy.count == slot) {
      return;
    }
    TakePlace(*copy.At(slot), part);
    if (i <= source.SelectedSlot()) {
      selection = slot;
    }
  });
  copy.Select(selection == package::kNoSelection && copy.count > 0 ? 0 : selection);
}

// Every part is loaded again from its file, so the copy owns kit handles of its own.
void CopyParts(const Stage& from, Stage& to) {
  // Decoded on every core; the parts still load, and report, one by one in order.
  const kit::PicturesAheadScope ahead(PicturePaths(from));
  if (from.figure != nullptr) {
    // Not through the figure command: no default face is added for it.
    to.SetFigure(GetPath(*from.figure), false);
    if (to.figure != nullptr) {
      to.figure->x = from.figure->x;
      to.figure->y = from.figure->y;
    }
  }
  if (from.background != nullptr) {
    to.SetBackground(GetPath(*from.background));
  }
  if (from.bgm != nullptr) {
    to.SetBgm(GetPath(*from.bgm));
  }
  package::ForEachItemKind([&](auto kind) { CopyList<kind>(from, to); });
}

}  // namespace

Project::Project()
    : stages{{std::make_unique<Stage>()}}, font(frame::CreateMeiryoFont(kFontSize, kDefaultThickness)) {}

Project::~Project() {
  for (std::unique_ptr<Stage>& stage : stages) {
    stage.reset();
  }
  kit::DeleteFont(font);
}

void Project::Update(EditMode mode) {
  CurrentStage().Update(mode);
  StageList::HandleClick(count, current);
  Stage& stage = CurrentStage();
  // A strip click only selects: it changes neither the page nor any visibility.
  package::ForEachItemKind([&](auto kind) {
    const auto list = package::ListOf<kind>(stage);
    for (int32_t i = 0; i < list.count; ++i) {
      if (kItemStrips[kind].IsBoxClicked(i)) {
        list.Select(i);
      }
    }
  });
  // Only the current stage may sound; its music starts by the base page's play command alone.
  for (int32_t slot = 0; slot < count; ++slot) {
    const Bgm* bgm = stages[static_cast<size_t>(slot)]->bgm.get();
    if (slot != current && bgm != nullptr && kit::IsSoundPlaying(bgm->sound)) {
      kit::StopSound(bgm->sound);
    }
  }
}

void Project::Draw(EditMode mode) {
  Stage& stage = CurrentStage();
  stage.Draw(mode);
  StageList::Draw(font, count, current);
  package::ForEachItemKind([&](auto kind) { kItemStrips[kind].Draw(package::ListOf<kind>(stage)); });
}

bool Project::AddStage() {
  if (count == package::kStageSlots) {
    return false;
  }
  stages[static_cast<size_t>(count)] = std::make_unique<Stage>();
  current = count;
  ++count;
  MarkModified();  // the work file keeps every stage, an empty one too
  return true;
}

bool Project::CopyStage() {
  if (count == package::kStageSlots) {
    return false;
  }
  const int32_t slot = count;
  stages[static_cast<size_t>(slot)] = std::make_unique<Stage>();
  ++count;
  CopyParts(CurrentStage(), *stages[static_cast<size_t>(slot)]);
  current = slot;
  MarkModified();  // also for a stage with no part
  return true;
}

bool Project::DeleteStage() {
  if (count <= 1) {
    return false;
  }
  stages[static_cast<size_t>(current)].reset();
  --count;
  for (int32_t slot = current; slot < count; ++slot) {
    stages[static_cast<size_t>(slot)] = std::move(stages[static_cast<size_t>(slot) + 1]);
  }
  if (current == count) {
    --current;
  }
  MarkModified();  // also for a stage with no item
  return true;
}

}  // namespace editor
