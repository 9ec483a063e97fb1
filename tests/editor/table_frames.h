// The creator's screen driven frame by frame as a user's mouse and keys drive it: the points
// the tests click and a Table fixture that runs whole frames.
#pragma once
#include <SDL.h>

#include <string>

#include "editor/overlay.h"
#include "editor/table.h"
#include "frame/overlay_panels.h"
#include "kit/kit.h"
#include "table_fixture.h"

struct Point {
  int x, y;
};

// A point inside each widget the tests click.
constexpr Point MenuButton(editor::CommandId id) {
  switch (id) {
    case 0: return {60, 28};
    case 4: return {160, 96};
    case 5: return {60, 138};
    case 6: return {160, 138};
    case 7: return {60, 172};
    case 8: return {136, 172};
    case 9: return {188, 172};
    case 20: return {60, 214};
    case 21: return {160, 214};
    case 22: return {60, 248};
    case 23: return {160, 248};
    case 90: return {60, 324};
    default: return {160, 324};  // 91
  }
}
constexpr Point kAddButton{290, 652};  // first add button of an item page; load figure on base
constexpr Point kLoadBackground{400, 652};
constexpr Point kLoadBgm{290, 686};
constexpr Point kToggleButton{518, 652};  // play on the base page
constexpr Point kPrevButton{490, 686};
constexpr Point kNextButton{545, 686};
constexpr Point kStopBgm{518, 686};
constexpr Point kDeleteButton{518, 720};
constexpr Point kNameField{700, 652};
constexpr Point kFashionSnap{584, 646};
constexpr Point kDialogOk{462, 412};
constexpr Point kDialogCancel{562, 412};

// Where the tests click: the middle of the area that the panel, strip, tab or dialog itself
// reports.
inline Point Middle(const frame::HitArea& area) {
  return {(area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2};
}
// The widget of the command on the command column, or else on the edit panel.
inline Point PointOf(editor::CommandId id) {
  const frame::HitArea menu = editor::MenuPanel::AreaOf(id);
  return Middle(menu.x2 != 0 ? menu : editor::EditPanel::AreaOf(id));
}
inline Point FashionBox(int index) {
  return Middle(frame::StripBoxArea(editor::kOverlayOrigin, frame::Strip::Fashion, index));
}
inline Point FaceBox(int index) {
  return Middle(frame::StripBoxArea(editor::kOverlayOrigin, frame::Strip::Face, index));
}
inline Point StageTab(int index) {
  return Middle(frame::StageTabArea(editor::kOverlayOrigin, index));
}
// The three confirmation dialogs lie in one place.
inline Point DialogOk(const editor::Table& table) {
  return Middle(table.newDialog->okButton.Area());
}
inline Point DialogCancel(const editor::Table& table) {
  return Middle(table.newDialog->cancelButton.Area());
}

class TableTest : public TableScreenTest {
 protected:
  void Frame() {
    table_->Update();
    Clear();
    table_->Draw();
  }

  // Press in one frame, release in the next, each at `at`.
  void ClickAt(Point at) { PressAndRelease(at, at); }
  void PressAndRelease(Point press, Point release) {
    MoveAndPush(press.x, press.y, true);
    Frame();
    MoveAndPush(release.x, release.y, false);
    Frame();
  }
  void Menu(editor::CommandId id) { ClickAt(MenuButton(id)); }
  // F1 held for one frame and released in the next.
  void TapF1() {
    PushKey(SDL_SCANCODE_F1, true);
    Pump();
    Frame();
    PushKey(SDL_SCANCODE_F1, false);
    Pump();
    Frame();
  }

  // The page's add button, answered with a fresh picture.
  void AddWith(Point button, const std::string& name) {
    Answers().push_back(Picture(name + ".png", 40, 40, kit::GetColour(200, 30, 30)));
    ClickAt(button);
  }
  void LoadFigure() {
    Menu(editor::kCommandBasePage);
    Answers().push_back(Picture("figure.png", 100, 200, kit::GetColour(30, 30, 200)));
    ClickAt(kAddButton);
  }

  editor::Stage& Current() { return table_->project->CurrentStage(); }
  editor::EditPanel& Panel() { return table_->editPanel; }
  static std::string Title() {
    return SDL_GetWindowTitle(static_cast<SDL_Window*>(kit::GetMainWindowHandle()));
  }
};
