// The canvas drag rule: which object the page lets the mouse move, when a drag starts, how it
// follows the mouse on and off the canvas, and the snaps that carry items with the figure.
#include "editor/dragging.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "editor/project.h"
#include "editor/stage.h"
#include "editor/overlay.h"
#include "editor_fixture.h"
#include "tests/click_point.h"

namespace {

using editor::Stage;

// One frame of input: the mouse's place and whether the button is held there; Run turns each into
// a MoveAndPush followed by exactly one Stage::Update.
struct Step {
  int x, y;
  bool down;
};

// Zero by default, so an empty `{}` in a case's expected moves means "did not move"; the == and <<
// below let EXPECT_EQ compare offsets and print them on failure.
struct Offset {
  int x = 0, y = 0;
};
bool operator==(const Offset& a, const Offset& b) {
  return a.x == b.x && a.y == b.y;
}
std::ostream& operator<<(std::ostream& out, const Offset& o) {
  return out << "(" << o.x << "," << o.y << ")";
}

// How far each object moved.
struct Moves {
  // `face` is the picture face in slot 1; the default face in slot 0 is checked apart, since it
  // must never move.
  Offset figure, item, face, word;
};

class DragTest : public EditorScreenTest {
 protected:
  // The figure, 200x100 at (524,250); over its centre a fashion item, a picture face and a
  // word of 20x10 at (614,295), each selected; the figure command's default face in slot 0.
  void Build(Stage& stage) {
    stage.SetFigure(Picture("figure.png", 200, 100, kit::GetColour(0, 0, 200)), true);
    const std::string small = Picture("small.png", 20, 10, kit::GetColour(200, 0, 0));
    stage.AddFashionItem(small, package::kCategoryTops);
    stage.AddFace(small);
    stage.AddWord(small);
  }

  // The first step of a press is the drag's first frame, so a case needs at least two held steps
  // before anything can have moved.
  static void Run(Stage& stage, editor::EditMode mode, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      MoveAndPush(step.x, step.y, step.down);
      stage.Update(mode);
    }
  }

  // Distance of a part from the place Build left it; MovesOf measures item, face and word from
  // (614,295) and the figure from (524,250).
  static Offset From(const editor::CanvasPicture& part, int x, int y) { return {part.x - x, part.y - y}; }
  // A reset figure counts as unmoved, so WithoutAFigureTheSnapsMoveNothing can still compare all
  // four offsets.
  static Moves MovesOf(const Stage& stage) {
    return {stage.figure != nullptr ? From(*stage.figure, 524, 250) : Offset{}, From(*stage.fashionItems[0], 614, 295),
            From(*stage.faces[1], 614, 295), From(*stage.words[0], 614, 295)};
  }
};

TEST_F(DragTest, ThePageDecidesTheOneObjectThatMovesAndWhenItsDragStarts) {
  struct Case {
    const char* name;
    editor::EditMode mode;
    std::function<void(Stage&)> setup;
    std::vector<Step> steps;
    Moves moved;
  };
  // Setup that leaves the stage exactly as Build made it.
  const auto none = [](Stage&) {};
  // Worked example for the first case: the press at (620,300) lies over the item and the figure,
  // and the hold at (630,305) is 10 right and 5 down, so on the base page the figure alone moves
  // by (10,5).
  const Case cases[] = {
      {"base page: a press over an item drags the figure under it", editor::kModeBase, none,
       {{620, 300, true}, {630, 305, true}, {630, 305, false}}, {{10, 5}, {}, {}, {}}},
      {"base page: a press beside the figure does nothing", editor::kModeBase, none,
       {{400, 300, true}, {430, 310, true}}, {}},
      {"a press that begins on a panel and moves onto the object starts there", editor::kModeBase, none,
       {{100, 300, true}, {600, 300, true}, {650, 310, true}}, {{50, 10}, {}, {}, {}}},
      {"the stage list shields the figure while it is shown", editor::kModeBase,
       [](Stage& s) { s.figure->x = 230, s.figure->y = 0; },
       {{250, 50, true}, {300, 60, true}}, {{230 - 524, -250}, {}, {}, {}}},
      {"without the stage list the same press drags", editor::kModeBase,
       [](Stage& s) {
         // With the figure moved to (230,0) and the overlay off, the same press that the stage
         // list shielded now drags it by (50,10) on top of its setup move.
         s.figure->x = 230, s.figure->y = 0;
         Settings().panelsVisible = 0;
       },
       {{250, 50, true}, {300, 60, true}}, {{230 - 524 + 50, -250 + 10}, {}, {}, {}}},
      {"a hand-edited overlay setting other than 0 and 1 hides the stage list: the press drags",
       editor::kModeBase,
       [](Stage& s) {
         s.figure->x = 230, s.figure->y = 0;
         // Expected moves match the overlay-off case, so any value other than 1 is treated as
         // hidden here.
         Settings().panelsVisible = 2;
       },
       {{250, 50, true}, {300, 60, true}}, {{230 - 524 + 50, -250 + 10}, {}, {}, {}}},
      {"no clamping: the figure goes past the canvas's edge", editor::kModeBase, none,
       {{530, 260, true}, {226, 260, true}}, {{-304, 0}, {}, {}, {}}},
      {"after the release the mouse drags nothing", editor::kModeBase, none,
       {{600, 300, true}, {600, 300, false}, {700, 300, false}, {400, 100, true}, {300, 100, true}}, {}},
      {"fashion page: the selected item moves, not the figure", editor::kModeFashion, none,
       {{620, 300, true}, {630, 290, true}}, {{}, {10, -10}, {}, {}}},
      {"fashion page without a selection: nothing, not even the figure", editor::kModeFashion,
       [](Stage& s) { s.selFashion = -1; }, {{530, 260, true}, {560, 280, true}}, {}},
      {"a hidden item is not picked up", editor::kModeFashion, [](Stage& s) { s.fashionItems[0]->visible = 0; },
       {{620, 300, true}, {630, 290, true}}, {}},
      {"face page: the selected picture face moves", editor::kModeFace, none,
       {{620, 300, true}, {600, 320, true}}, {{}, {}, {-20, 20}, {}}},
      {"the default face never moves, wherever it is said to lie", editor::kModeFace,
       [](Stage& s) {
         s.selFace = 0;
         s.faces[0]->x = 224, s.faces[0]->width = 800, s.faces[0]->height = 600;
       },
       {{620, 300, true}, {600, 320, true}}, {}},
      {"word page: the selected word moves", editor::kModeWord, none, {{620, 300, true}, {621, 302, true}},
       {{}, {}, {}, {1, 2}}},
      {"before any page is chosen nothing moves", editor::kModeNone, none, {{620, 300, true}, {650, 330, true}}, {}},
      {"config page: nothing moves", editor::kModeConfig, none, {{620, 300, true}, {650, 330, true}}, {}},
      {"about page: nothing moves", editor::kModeAbout, none, {{620, 300, true}, {650, 330, true}}, {}},
  };
  // Each case gets a fresh Stage, but Settings belong to AppState and outlive it.
  for (const Case& c : cases) {
    Stage stage;
    Build(stage);
    // Reset before setup because earlier setups leave panelsVisible at 0 or 2.
    Settings().panelsVisible = 1;
    c.setup(stage);
    // Taken after setup so the check below sees only what the drag did to slot 0.
    const Offset defaultFace{stage.faces[0]->x, stage.faces[0]->y};
    Run(stage, c.mode, c.steps);
    const Moves after = MovesOf(stage);
    EXPECT_EQ(after.figure, c.moved.figure) << c.name;
    EXPECT_EQ(after.item, c.moved.item) << c.name;
    EXPECT_EQ(after.face, c.moved.face) << c.name;
    EXPECT_EQ(after.word, c.moved.word) << c.name;
    EXPECT_EQ((Offset{stage.faces[0]->x, stage.faces[0]->y}), defaultFace) << c.name;
    // Releases so the next case's first step begins a new press instead of continuing this hold.
    Release();
  }
}

TEST_F(DragTest, ADragUnderWayFreezesWhileItsItemIsHidden) {
  Stage stage;
  Build(stage);
  // The item is grabbed at 620 and moved 5 right on the second frame, leaving a drag under way.
  Run(stage, editor::kModeFashion, {{620, 300, true}, {625, 300, true}});
  stage.fashionItems[0]->visible = 0;
  // Cleared so the check below shows that the frames while hidden mark nothing.
  Modified() = 0;
  Run(stage, editor::kModeFashion, {{700, 350, true}, {700, 350, false}});
  EXPECT_EQ(MovesOf(stage).item, (Offset{5, 0}));
  EXPECT_EQ(stage.fashionItems[0]->dragging, 1) << "left entirely as it was";
  EXPECT_EQ(Modified(), 0);
  stage.fashionItems[0]->visible = 1;
  // Only once the item is visible again does the release end the drag.
  Run(stage, editor::kModeFashion, {{700, 350, false}});
  EXPECT_EQ(stage.fashionItems[0]->dragging, 0);
}

TEST_F(DragTest, AHoldMarksTheWorkFromItsSecondFrameMovedOrNot) {
  Stage stage;
  Build(stage);
  Modified() = 0;
  // The grab frame records the mouse and sets dragging without moving or marking.
  Run(stage, editor::kModeBase, {{600, 300, true}});
  EXPECT_EQ(stage.figure->dragging, 1);
  EXPECT_EQ(stage.figure->lastMouseX, 600);
  EXPECT_EQ(stage.figure->lastMouseY, 300);
  EXPECT_EQ(Modified(), 0) << "the first frame of a drag moves nothing and sets nothing";
  // A second held frame at the same point marks the work although the figure has not moved.
  Run(stage, editor::kModeBase, {{600, 300, true}});
  EXPECT_EQ(Modified(), 1);
  EXPECT_EQ(MovesOf(stage).figure, Offset{});

  // moveX holds only this frame's step: 610 minus the recorded 600.
  Run(stage, editor::kModeBase, {{610, 300, true}});
  EXPECT_EQ(stage.figure->moveX, 10);
  // The release clears dragging, the recorded mouse and the step back to zero.
  Run(stage, editor::kModeBase, {{610, 300, false}});
  EXPECT_EQ(stage.figure->dragging, 0);
  EXPECT_EQ(stage.figure->lastMouseX, 0);
  EXPECT_EQ(stage.figure->lastMouseY, 0);
  EXPECT_EQ(stage.figure->moveX, 0);
}

TEST_F(DragTest, OffTheCanvasTheDragWaitsAndTheSnappedItemsWaitWithIt) {
  Stage stage;
  Build(stage);
  stage.fashionSnap = 1;
  stage.faceSnap = 1;
  stage.fashionItems[0]->visible = 0;  // hidden items follow too
  // The drag is under way with the figure 50 to the right.
  Run(stage, editor::kModeBase, {{600, 300, true}, {650, 300, true}});
  EXPECT_EQ(MovesOf(stage).figure, (Offset{50, 0}));

  // Cleared so the loop can show that waiting frames never mark the work.
  Modified() = 0;
  // The menu column, the edit panel, and past the window's right and bottom edges.
  for (const Step& off : {Step{100, 300, true}, Step{120, 700, true}, Step{1000, 650, true}, Step{1100, 300, true},
                          Step{700, 800, true}}) {
    Run(stage, editor::kModeBase, {off});
    EXPECT_EQ(MovesOf(stage).figure, (Offset{50, 0})) << off.x << "," << off.y;
    EXPECT_EQ(stage.figure->moveX, 0);
    EXPECT_EQ(stage.figure->lastMouseX, 650) << "the drag keeps where the mouse left the canvas";
  }
  EXPECT_EQ(Modified(), 0);

  // Back on the canvas the step is taken from the kept (650,300): (-10,+20), so the figure's total
  // goes from (50,0) to (40,20), and snapped item and face take the same total.
  Run(stage, editor::kModeBase, {{640, 320, true}});
  const Moves moved = MovesOf(stage);
  EXPECT_EQ(moved.figure, (Offset{40, 20})) << "the whole way the mouse went while it was away";
  EXPECT_EQ(moved.item, moved.figure);
  EXPECT_EQ(moved.face, moved.figure);
  EXPECT_EQ(moved.word, Offset{}) << "words have no snap";
  EXPECT_EQ(stage.faces[0]->x, 0) << "the default face stays";
  EXPECT_EQ(stage.faces[0]->y, 0);
}

TEST_F(DragTest, WithoutAFigureTheSnapsMoveNothing) {
  Stage stage;
  Build(stage);
  // The figure is removed after Build so snaps have nothing to follow.
  stage.figure.reset();
  stage.fashionSnap = 1;
  stage.faceSnap = 1;
  Run(stage, editor::kModeBase, {{620, 300, true}, {660, 330, true}});
  const Moves moved = MovesOf(stage);
  EXPECT_EQ(moved.item, Offset{});
  EXPECT_EQ(moved.face, Offset{});
  EXPECT_EQ(moved.word, Offset{});
}

TEST_F(DragTest, SnapsLeaveTheItemsAloneOnOtherPages) {
  Stage stage;
  Build(stage);
  stage.fashionSnap = 1;
  // On the word page the drag moves the selected word by (40,30); fashionSnap set does not carry
  // the item.
  Run(stage, editor::kModeWord, {{620, 300, true}, {660, 330, true}});
  const Moves moved = MovesOf(stage);
  EXPECT_EQ(moved.word, (Offset{40, 30}));
  EXPECT_EQ(moved.item, Offset{});
  EXPECT_EQ(moved.figure, Offset{});
}

// A work file may place a part anywhere in the 32-bit range. Near its ends the far edge of the
// picture, a drag and a snap stop at the end instead of wrapping round, which the sanitizer
// build reports.
TEST_F(DragTest, PositionsAtTheEndsOfTheRangeStopThereInsteadOfWrapping) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  Stage stage;
  Build(stage);
  // The figure lies far outside the canvas, so the press at (600,300) finds nothing to grab.
  stage.figure->x = kMax - 50;
  stage.figure->y = kMax - 50;
  Run(stage, editor::kModeBase, {{600, 300, true}, {650, 300, true}, {650, 300, false}});
  EXPECT_EQ(stage.figure->dragging, 0) << "far off the canvas, nothing to grab";
  // x plus the figure's 200 width passes the int32 maximum; drawing must leave x unchanged.
  stage.Draw(editor::kModeBase);  // with its frame
  EXPECT_EQ(stage.figure->x, kMax - 50);

  stage.figure->x = 524;
  stage.figure->y = 250;
  stage.fashionSnap = 1;
  stage.faceSnap = 1;
  editor::FashionItem& item = *stage.fashionItems[0];
  editor::Face& face = *stage.faces[1];
  item.x = kMax - 10;
  item.y = kMin + 10;
  face.x = kMin + 10;
  face.y = kMax - 10;
  // The step is (+40,-40): the item's (kMax-10, kMin+10) stops at (kMax, kMin), while the face's
  // (kMin+10, kMax-10) fits to (kMin+50, kMax-50).
  Run(stage, editor::kModeBase, {{600, 300, true}, {640, 260, true}});
  EXPECT_EQ((Offset{item.x, item.y}), (Offset{kMax, kMin}));
  EXPECT_EQ((Offset{face.x, face.y}), (Offset{kMin + 50, kMax - 50}));
  // The step (-80,+80) starts from the stopped values, so the item ends at (kMax-80, kMin+80) and
  // the face reaches exactly (kMin, kMax).
  Run(stage, editor::kModeBase, {{560, 340, true}});
  EXPECT_EQ((Offset{item.x, item.y}), (Offset{kMax - 80, kMin + 80}));
  EXPECT_EQ((Offset{face.x, face.y}), (Offset{kMin, kMax}));
}

// The strips do not shield the canvas: a press on a strip box over the page's object drags it.
TEST_F(DragTest, APressOnAStripBoxOverTheObjectStartsItsDrag) {
  // A Project rather than a bare Stage, so the update runs with the overlay strips in place.
  editor::Project project;
  Stage& stage = project.CurrentStage();
  Build(stage);
  editor::FashionItem& item = *stage.fashionItems[0];
  // The 20x10 item then spans (285,35) to (305,45), overlapping the box's top-left part, where the
  // box's middle lies.
  item.x = 285;  // under box 0 of the fashion strip, (290,38)-(302,50)
  item.y = 35;
  const ClickPoint box = StripBoxPoint(editor::kOverlayOrigin, frame::Strip::Fashion, 0);
  // A press at the box's middle and a hold 10 right and 10 down, each through Project::Update in
  // fashion mode.
  for (const Step& step : {Step{box.x, box.y, true}, Step{box.x + 10, box.y + 10, true}}) {
    MoveAndPush(step.x, step.y, step.down);
    project.Update(editor::kModeFashion);
  }
  // The item followed the full step: 285+10 and 35+10.
  EXPECT_EQ(item.x, 295);
  EXPECT_EQ(item.y, 45);
}

}  // namespace
