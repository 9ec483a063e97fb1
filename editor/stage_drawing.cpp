// What the canvas shows of the current stage: background, figure, faces, fashion items and
// words, each later one over the earlier, the frame of the page's object, the music's name.
#include "editor/stage_drawing.h"

#include "editor/creator_program.h"
#include "editor/screen_layout.h"
#include "editor/stage.h"
#include "frame/app_state.h"
#include "kit/kit.h"
#include "package/creator_settings.h"

namespace editor {
namespace {

constexpr int kMusicLineX = 234;
constexpr int kMusicLineY = 576;

void DrawFrameAround(CanvasPicture& part) {
  part.selectionColour = SelectionFrameColour();
  const frame::HitArea area = part.Area();
  kit::DrawBox(area.x1, area.y1, area.x2, area.y2, part.selectionColour, false);
}

bool IsDrawn(const Item& item) {
  return item.visible == 1;
}

bool IsDrawn(const Face& face) {
  return face.isDefault == 0 && face.visible == 1;
}

// A hidden part, and the default face, show neither picture nor frame, selected or not.
template <class List>
void DrawList(const List& list, int32_t framedSlot) {
  list.ForEach([framedSlot](int32_t slot, auto& part) {
    if (!IsDrawn(part)) {
      return;
    }
    kit::DrawPicture(part.picture, part.x, part.y, true);
    if (slot == framedSlot) {
      DrawFrameAround(part);
    }
  });
}

}  // namespace

kit::Colour SelectionFrameColour() {
  switch (Settings().frameColour) {
    case package::kFrameColourRed:
      return kit::GetColour(255, 0, 0);
    case package::kFrameColourWhite:
      return kit::GetColour(255, 255, 255);
    default:
      return kit::GetColour(0, 0, 0);
  }
}

void Figure::Draw(bool framed) {
  kit::DrawPicture(picture, x, y, true);
  if (framed) {
    DrawFrameAround(*this);
  }
}

void Stage::Draw(EditMode mode) {
  if (background != nullptr) {
    kit::DrawPicture(background->picture, kCanvas.x1, kCanvas.y1, false);
  }
  if (figure != nullptr) {
    figure->Draw(mode == kModeBase);
  }
  // Faces under fashion items under words.
  package::ForItemKinds<package::kFaceKind, package::kFashionKind, package::kWordKind>([&](auto kind) {
    auto list = package::ListOf<kind>(*this);
    DrawList(list, mode == kItemPageModes[kind] ? list.SelectedSlot() : package::kNoSelection);
  });
  if (bgm != nullptr) {
    // The name is the author's file title: an argument, never the format.
    kit::DrawFormattedString(frame::AppState::Instance().dialogFont, kMusicLineX, kMusicLineY,
                             kit::GetColour(255, 0, 0), "BGM:%s", bgm->name.c_str());
  }
}

}  // namespace editor
