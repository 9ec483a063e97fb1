// The confirmation dialog on the real kit: its answers through the shared press flag, and
// its geometry and colours.
#include <gtest/gtest.h>

#include "frame/confirm_dialog.h"
#include "widget_fixture.h"

namespace {

// Where the creator places the box on its screen.
constexpr int kDialogX = 312;
constexpr int kDialogY = 324;
constexpr int kOkX = 462;  // inside "OK" (422..501, 400..423)
constexpr int kCancelX = 562;
constexpr int kButtonsY = 410;

class ConfirmDialogTest : public WidgetScreenTest {
 protected:
  // One frame of the owner: the pointer is where it is, the button goes down or up.
  static int Frame(frame::ConfirmDialog& dialog, int x, int y, bool down) {
    MoveAndPush(x, y, down);
    return dialog.HitTest();
  }
};

TEST_F(ConfirmDialogTest, ButtonsSitBelowTheCentreAndAreEnabled) {
  frame::ConfirmDialog dialog("確認", kDialogX, kDialogY);
  EXPECT_EQ(dialog.okButton.x, 422);
  EXPECT_EQ(dialog.okButton.y, 400);
  EXPECT_EQ(dialog.cancelButton.x, 522);
  EXPECT_EQ(dialog.cancelButton.y, 400);
  EXPECT_EQ(dialog.okButton.width, 80);
  EXPECT_EQ(dialog.okButton.enabled, 1);
  EXPECT_EQ(dialog.cancelButton.enabled, 1);
  EXPECT_EQ(dialog.okButton.label, "OK");
  EXPECT_EQ(dialog.cancelButton.label, "ｷｬﾝｾﾙ");
}

TEST_F(ConfirmDialogTest, AnswersFollowWhereTheButtonIsReleased) {
  struct Case {
    const char* name;
    int pressX, pressY, releaseX, releaseY, answer;
  };
  const Case cases[] = {
      {"ok", kOkX, kButtonsY, kOkX, kButtonsY, frame::kConfirmOk},
      {"cancel", kCancelX, kButtonsY, kCancelX, kButtonsY, frame::kConfirmCancel},
      {"press ok, release cancel", kOkX, kButtonsY, kCancelX, kButtonsY, frame::kConfirmCancel},
      {"inside the box, off the buttons", 400, 360, 400, 360, frame::kConfirmNone},
      {"outside the box", 100, 100, 100, 100, frame::kConfirmNone},
      {"between the buttons", 511, kButtonsY, 511, kButtonsY, frame::kConfirmNone},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    frame::InputState::Instance().pressFlag = 0;
    frame::ConfirmDialog dialog("確認", kDialogX, kDialogY);
    EXPECT_EQ(Frame(dialog, test.pressX, test.pressY, true), frame::kConfirmNone);
    EXPECT_EQ(Frame(dialog, test.releaseX, test.releaseY, false), test.answer);
    EXPECT_EQ(Frame(dialog, test.releaseX, test.releaseY, false), frame::kConfirmNone);
  }
}

TEST_F(ConfirmDialogTest, OkIsTestedFirst) {
  frame::ConfirmDialog dialog("確認", kDialogX, kDialogY);
  dialog.cancelButton.x = dialog.okButton.x;  // both under the pointer
  MoveMouse(kOkX, kButtonsY);
  frame::InputState::Instance().pressFlag = 1;  // a press released in this frame
  EXPECT_EQ(dialog.HitTest(), frame::kConfirmOk);
}

TEST_F(ConfirmDialogTest, FramesTitleBarAndButtonsInTheirGreys) {
  frame::ConfirmDialog dialog("上書き確認", kDialogX, kDialogY);
  Clear();
  dialog.Draw("上書きしますか?");
  Shot("confirm_dialog");
  const kit::Colour fill = kit::GetColour(236, 236, 236);
  const kit::Colour line = kit::GetColour(172, 172, 172);
  const int row = 380;
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(Pixel(312 + i, row), line) << i;
    EXPECT_EQ(Pixel(711 - i, row), line) << i;
  }
  EXPECT_EQ(Pixel(316, row), fill);
  EXPECT_EQ(Pixel(317, row), fill);
  EXPECT_EQ(Pixel(318, row), line);
  EXPECT_EQ(Pixel(319, row), line);
  EXPECT_EQ(Pixel(320, row), fill);
  EXPECT_EQ(Pixel(500, 443), line);
  EXPECT_EQ(Pixel(712, row), 0u);
  EXPECT_EQ(Pixel(500, 444), 0u);
  // The title bar, right of the title text.
  EXPECT_EQ(Pixel(320, 332), line);
  EXPECT_EQ(Pixel(703, 351), line);
  EXPECT_EQ(Pixel(704, 340), line);  // the inner frame
  EXPECT_EQ(Pixel(706, 340), fill);
  EXPECT_EQ(Pixel(700, 352), fill);
  EXPECT_TRUE(AnyPixel(322, 334, 400, 348, fill)) << "the title in the body's grey";
  // The buttons in the plain grey with their ink.
  EXPECT_EQ(Pixel(422, 410), line);
  EXPECT_EQ(Pixel(424, 410), fill);
  EXPECT_EQ(Pixel(522, 410), line);
}

TEST_F(ConfirmDialogTest, LongMessageRunsPastTheBoxUnclipped) {
  frame::ConfirmDialog dialog("確認", kDialogX, kDialogY);
  Clear();
  dialog.Draw(std::string(120, 'W'));
  Shot("confirm_dialog_long");
  auto [first, last] = InkedColumns(712, 364, 1024, 380, 0u);
  EXPECT_EQ(first, 712);
  EXPECT_GT(last, 800);
}

TEST_F(ConfirmDialogTest, MessageIsPlainTextNotAFormat) {
  frame::ConfirmDialog dialog("%s%n", kDialogX, kDialogY);
  Clear();
  dialog.Draw("%s%s%s%n 100%");
  auto [first, last] = InkedColumns(328, 364, 712, 380, kit::GetColour(236, 236, 236));
  EXPECT_EQ(first, 328);  // "%" sits at x + 16
  EXPECT_GT(last, 380);
}

}  // namespace
