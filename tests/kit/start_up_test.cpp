// Start and end of the kit, the window it opens and the second-instance rule.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "system/instance_lock.h"
#include "tests/lock_folder.h"
#include "tests/samples/tone_wav.h"

namespace {

// LockFolderTest points XDG_RUNTIME_DIR at the test's own folder, so instance locks land there.
// SetUp sets the drivers, screen mode, draw area and title before any StartKit, and each test then
// starts the kit itself.
class AppTest : public LockFolderTest {
 protected:
  void SetUp() override {
    LockFolderTest::SetUp();
    kit::testing::UseHeadlessDrivers();
    kit::SetScreenMode(120, 90, 32, 60);
    kit::SetDrawArea(0, 0, 120, 90);
    kit::SetWindowTitle("ソルヴァン作成ツール");
  }
  // Ending the kit first releases what it holds. Resetting the refusal and log switches keeps one
  // test's settings out of the next.
  void TearDown() override {
    kit::EndKit();
    kit::SetRefuseSecondInstance(false);
    kit::SetLogFile(true);
    LockFolderTest::TearDown();
  }
  // The process id keeps locks taken by test processes that run at the same time from colliding.
  static std::string UniqueTitle(const char* what) {
    return std::string("kit test ") + what + " " + std::to_string(getpid());
  }
};

TEST_F(AppTest, TheWindowHasTheScreenModeSizeAndTheTitle) {
  ASSERT_EQ(kit::StartKit(), 0);
  auto window = static_cast<SDL_Window*>(kit::GetMainWindowHandle());
  ASSERT_NE(window, nullptr);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 120);
  EXPECT_EQ(height, 90);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "ソルヴァン作成ツール");
  kit::SetWindowTitle("ソルヴァン作成ツール *");
  EXPECT_STREQ(SDL_GetWindowTitle(window), "ソルヴァン作成ツール *");
  // Switching to window mode must succeed while the kit is running.
  EXPECT_EQ(kit::ChangeWindowMode(true), 0);
  // A fresh back buffer is black.
  EXPECT_EQ(kit::testing::ReadPixel(119, 89), kit::GetColour(0, 0, 0));
}

// EndKit returns 0 whether or not the kit runs, a second StartKit is refused with -1, and after
// the end no window handle is left.
TEST_F(AppTest, EndingTwiceOrBeforeStartingIsHarmless) {
  EXPECT_EQ(kit::EndKit(), 0);
  ASSERT_EQ(kit::StartKit(), 0);
  EXPECT_TRUE(kit::IsKitRunning());
  EXPECT_EQ(kit::StartKit(), -1);
  EXPECT_EQ(kit::EndKit(), 0);
  EXPECT_FALSE(kit::IsKitRunning());
  EXPECT_EQ(kit::EndKit(), 0);
  kit::UnloadAllPictures();
  EXPECT_EQ(kit::GetMainWindowHandle(), nullptr);
}

TEST_F(AppTest, TheFrameFailsWhileTheKitIsNotRunning) {
  EXPECT_EQ(kit::SetDrawTargetBackBuffer(), -1);
  EXPECT_EQ(kit::PresentBackBuffer(), -1);
  EXPECT_EQ(kit::ClearDrawTarget(), -1);
  EXPECT_EQ(kit::ProcessMessages(), -1);
  // These draw calls return nothing to check; they must just not fail while no target exists.
  kit::DrawBox(0, 0, 10, 10, 0, true);
  kit::DrawLine(0, 0, 10, 10, 0);
}

// The test process takes the lock itself, so StartKit sees the title as held. With refusal
// switched off the same start succeeds despite the lock.
TEST_F(AppTest, ASecondInstanceIsRefusedWhileAnotherHoldsTheTitle) {
  std::string title = UniqueTitle("held elsewhere");
  // Another lock on the same name stands for a running first instance.
  ASSERT_TRUE(sys::AcquireInstanceLock(title));
  kit::SetWindowTitle(title.c_str());
  kit::SetRefuseSecondInstance(true);
  EXPECT_EQ(kit::StartKit(), -1);
  EXPECT_FALSE(kit::IsKitRunning());
  kit::SetRefuseSecondInstance(false);
  EXPECT_EQ(kit::StartKit(), 0);
}

// With refusal on, a second start in the same process must succeed, so the lock from the first run
// does not count as another instance.
TEST_F(AppTest, AKitStartedAgainKeepsItsOwnInstanceLock) {
  kit::SetWindowTitle(UniqueTitle("restarted").c_str());
  kit::SetRefuseSecondInstance(true);
  ASSERT_EQ(kit::StartKit(), 0);
  kit::EndKit();
  EXPECT_EQ(kit::StartKit(), 0);
}

// A zero screen size and an unknown video driver must each make StartKit fail without leaving it
// marked running. After UseHeadlessDrivers a third start then succeeds.
TEST_F(AppTest, AFailedStartLeavesTheKitStopped) {
  kit::SetScreenMode(0, 0, 32, 60);
  EXPECT_EQ(kit::StartKit(), -1);  // no back buffer of no size
  EXPECT_FALSE(kit::IsKitRunning());
  kit::SetScreenMode(120, 90, 32, 60);
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_EQ(kit::StartKit(), -1);
  EXPECT_FALSE(kit::IsKitRunning());
  kit::testing::UseHeadlessDrivers();
  EXPECT_EQ(kit::StartKit(), 0);
}

// The error log writes to stderr, so only the line written while logging was on may be captured.
TEST_F(AppTest, TheErrorLogIsSilentWhileSwitchedOff) {
  ::testing::internal::CaptureStderr();
  kit::SetLogFile(false);
  kit::WriteErrorLog("quiet\n");
  kit::SetLogFile(true);
  kit::WriteErrorLog("spoken\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "spoken\n");
}

}  // namespace

namespace {

// What a program's shutdown does from the destructor of its function-local application object,
// made before the first picture or sound is loaded.
struct ShutDownAtExit {
  ~ShutDownAtExit() {
    kit::UnloadAllPictures();
    kit::UnloadAllSounds();
    kit::EndKit();
  }
};

// The static object is built on the first call, before StartKit and the loads create anything.
// Statics are destroyed in reverse order, so its destructor runs during std::exit after anything
// the kit created later is gone, and the unload calls must still find a usable state.
void LoadThenExit(const std::string& picture, const std::string& sound) {
  static ShutDownAtExit shutdown;
  kit::testing::UseHeadlessDrivers();
  kit::SetScreenMode(120, 90, 32, 60);
  kit::SetDrawArea(0, 0, 120, 90);
  if (kit::StartKit() != 0 || kit::LoadPicture(picture.c_str()) < 0 ||
      kit::LoadSound(sound.c_str()) < 0) {
    // _Exit skips the static destructors and gives code 2, so a failed setup is not mistaken for a
    // clean exit.
    std::_Exit(2);
  }
  std::exit(0);
}

// A 4 by 4 BMP and a tone WAV are written to the test temp folder. The child must exit with code
// 0, so a crash in the shutdown destructor fails the test.
TEST(KitShutdown, DeletingAllPicturesAndSoundsAtExitFindsThemStillThere) {
  const std::string folder = ::testing::TempDir();
  const std::string picture = folder + "/exit_picture.bmp";
  const std::string sound = folder + "/exit_sound.wav";
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_EQ(SDL_SaveBMP(surface, picture.c_str()), 0);
  SDL_FreeSurface(surface);
  FILE* out = std::fopen(sound.c_str(), "wb");
  const std::string wav = samples::ToneWav(100);
  std::fwrite(wav.data(), 1, wav.size(), out);
  std::fclose(out);
  EXPECT_EXIT(LoadThenExit(picture, sound), ::testing::ExitedWithCode(0), "");
}

}  // namespace
