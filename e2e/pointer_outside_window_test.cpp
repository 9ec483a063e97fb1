// The kit's mouse position in a real X window: the pointer is followed past the window's edges,
// after it has left and while the left button is held. SDL alone stops at the edge.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/kit.h"
#include "tests/wait_until.h"
// Last: Xlib's macros (None, Bool) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "needs an X display";
    }
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Else SDL ignores a click that comes within moments of the window taking the focus.
    setenv("SDL_MOUSE_FOCUS_CLICKTHROUGH", "1", 1);
    kit::SetWindowTitle("sorvane pointer test");
    kit::SetScreenMode(kWidth, kHeight, 32, 60);
    ASSERT_EQ(kit::StartKit(), 0) << SDL_GetError();
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    // The server sends the button to the window under the pointer only once it is shown.
    ASSERT_TRUE(WaitUntil([this] {
      kit::ProcessMessages();
      return IsWindowViewable();
    }));
  }
  void TearDown() override {
    if (display_ != nullptr) {
      XTestFakeButtonEvent(display_, 1, False, CurrentTime);
      XCloseDisplay(display_);
    }
    kit::EndKit();
  }

  // Puts the pointer at (x, y) of the kit's window, which may lie outside it.
  void MovePointer(int x, int y) {
    SDL_WarpMouseInWindow(static_cast<SDL_Window*>(kit::GetMainWindowHandle()), x, y);
    XSync(display_, False);
  }

  // The left button as a user presses it, through the X server.
  void SetButton(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XSync(display_, False);
  }

  bool IsWindowViewable() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    XWindowAttributes attributes;
    return SDL_GetWindowWMInfo(static_cast<SDL_Window*>(kit::GetMainWindowHandle()), &info) &&
           XGetWindowAttributes(display_, info.info.x11.window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }

  // Frames until the kit reports the button so, as the X server's events arrive in their time.
  static bool WaitForButtons(int buttons) {
    return WaitUntil([buttons] {
      kit::ProcessMessages();
      return kit::GetMouseButtons() == buttons;
    });
  }

  static SDL_Point Position() {
    EXPECT_EQ(kit::ProcessMessages(), 0);
    SDL_Point point = {0, 0};
    kit::GetMousePosition(&point.x, &point.y);
    return point;
  }

  Display* display_ = nullptr;
};

TEST_F(PointerTest, APointerThatLeftReadsWhereItIs) {
  MovePointer(kWidth - 1, 40);
  EXPECT_EQ(Position().x, kWidth - 1);
  MovePointer(kWidth + 30, 40);
  SDL_Point outside = Position();
  EXPECT_GE(outside.x, kWidth);
  EXPECT_EQ(outside.x, kWidth + 30);
  EXPECT_EQ(outside.y, 40);
  MovePointer(-20, -10);
  SDL_Point aboveLeft = Position();
  EXPECT_EQ(aboveLeft.x, -20);
  EXPECT_EQ(aboveLeft.y, -10);
}

TEST_F(PointerTest, APointerDraggedOutWithTheButtonHeldReadsWhereItIs) {
  MovePointer(100, 50);
  SetButton(true);
  ASSERT_TRUE(WaitForButtons(kit::kMouseLeft));
  MovePointer(kWidth + 25, kHeight + 5);
  SDL_Point dragged = Position();
  EXPECT_EQ(dragged.x, kWidth + 25);
  EXPECT_EQ(dragged.y, kHeight + 5);
  EXPECT_EQ(kit::GetMouseButtons(), kit::kMouseLeft);
  SetButton(false);
  ASSERT_TRUE(WaitForButtons(0));
  EXPECT_EQ(Position().x, kWidth + 25);
}

}  // namespace
