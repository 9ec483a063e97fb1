// Sounds: streamed through the stream table, one position per handle, play modes.
#include <gtest/gtest.h>

#include <string>

#include "counting_stream_set.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "screen_fixture.h"
#include "system/clock.h"
#include "tests/samples/sample_folder.h"
#include "tests/samples/tone_wav.h"
#include "tests/wait_until.h"

namespace {

// Runs every test in a fresh temporary folder with a started 32 by 32 kit, so files made with
// WriteBytes and Path land in that folder. TearDown ends the kit.
class SoundTest : public FolderScreenTest {
 protected:
  // Resolves the name in the shared sample folder, not the temporary one, and returns the kit's
  // handle or a negative value.
  static int Load(const std::string& name) { return kit::LoadSound(samples::Path(name).c_str()); }
};

// Each format is loaded, started from the top in the background and unloaded again, so every round
// begins with no sound loaded.
TEST_F(SoundTest, EveryMusicFormatLoadsAndPlays) {
  for (const char* name : {"bgm_a.ogg", "bgm_b.mp3", "bgm_c.wav"}) {
    int sound = Load(name);
    ASSERT_GE(sound, 0) << name;
    // The last argument decides whether play starts from the top (true) or resumes where the sound
    // stopped (false), as the resume test below shows.
    EXPECT_EQ(kit::PlaySound(sound, kit::PlayMode::Background, true), 0) << name;
    EXPECT_TRUE(kit::IsSoundPlaying(sound)) << name;
    EXPECT_EQ(kit::UnloadSound(sound), 0) << name;
  }
}

struct ResumeCase {
  const char* name;
  double playSeconds;
  // playSeconds is how far a sound must have played before it is stopped.
  double tolerance;  // how far before the stop a resumed play may begin
};

// Worked for the WAV case: play until the position reaches 1.3 and stop, say at 1.35. The position
// must not move over 200 ms. A resume with false must report at least 1.35 - 1.0 = 0.35 and above
// 0.2, and a play with true must report below 0.1.
TEST_F(SoundTest, StopKeepsThePositionAndPlayNotFromTheTopResumes) {
  // SDL2_mixer 2.6 seeks in a WAV file to whole seconds only.
  const ResumeCase cases[] = {{"bgm_a.ogg", 0.4, 0.1}, {"bgm_b.mp3", 0.4, 0.1}, {"bgm_c.wav", 1.3, 1.0}};
  for (const ResumeCase& c : cases) {
    int sound = Load(c.name);
    ASSERT_GE(sound, 0) << c.name;
    ASSERT_EQ(kit::PlaySound(sound, kit::PlayMode::Background, true), 0);
    ASSERT_TRUE(WaitUntil([&] { return kit::testing::SoundPosition(sound) >= c.playSeconds; })) << c.name;
    ASSERT_EQ(kit::StopSound(sound), 0);
    EXPECT_FALSE(kit::IsSoundPlaying(sound));
    double stopped = kit::testing::SoundPosition(sound);
    EXPECT_GE(stopped, c.playSeconds) << c.name;
    sys::SleepMilliseconds(200);
    // Exact equality, because a stopped sound must keep the very position it stopped at.
    EXPECT_EQ(kit::testing::SoundPosition(sound), stopped) << c.name;

    ASSERT_EQ(kit::PlaySound(sound, kit::PlayMode::Background, false), 0);
    EXPECT_TRUE(kit::IsSoundPlaying(sound)) << c.name;
    double resumed = kit::testing::SoundPosition(sound);
    EXPECT_GE(resumed, stopped - c.tolerance) << c.name;
    // This bound tells a resume from a restart at zero even where the WAV tolerance allows a start
    // a whole second early.
    EXPECT_GT(resumed, 0.2) << c.name;
    ASSERT_EQ(kit::PlaySound(sound, kit::PlayMode::Background, true), 0);
    EXPECT_LT(kit::testing::SoundPosition(sound), 0.1) << c.name;
    kit::UnloadSound(sound);
  }
}

// Only one background sound plays at a time. Starting another pauses the first, and neither
// stopping the second nor stopping the already paused first moves the first one's kept position.
TEST_F(SoundTest, EachHandleKeepsItsOwnPosition) {
  int first = Load("bgm_a.ogg");
  int second = Load("bgm_b.mp3");
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  kit::PlaySound(first, kit::PlayMode::Background, true);
  ASSERT_TRUE(WaitUntil([&] { return kit::testing::SoundPosition(first) > 0.2; }));
  // Starting the second pauses the first where it was.
  kit::PlaySound(second, kit::PlayMode::Background, true);
  EXPECT_FALSE(kit::IsSoundPlaying(first));
  EXPECT_TRUE(kit::IsSoundPlaying(second));
  double firstKept = kit::testing::SoundPosition(first);
  EXPECT_GT(firstKept, 0.2);
  EXPECT_TRUE(WaitUntil([&] { return kit::testing::SoundPosition(second) > 0.1; }));
  kit::StopSound(second);
  EXPECT_EQ(kit::testing::SoundPosition(first), firstKept);
  // Stopping a sound that does not play changes nothing.
  EXPECT_EQ(kit::StopSound(first), 0);
  EXPECT_EQ(kit::testing::SoundPosition(first), firstKept);
}

TEST_F(SoundTest, ASoundPlayedToItsEndStartsFromTheTopAgain) {
  WriteBytes(Path("short.wav"), samples::ToneWav(500));
  int sound = kit::LoadSound(Path("short.wav").c_str());
  ASSERT_GE(sound, 0);
  int32_t start = sys::NowMilliseconds();
  // A normal play returns when the sound has ended.
  ASSERT_EQ(kit::PlaySound(sound, kit::PlayMode::Normal, true), 0);
  // A normal play blocks until the end; 300 ms leaves slack below the tone written just above.
  EXPECT_GE(sys::NowMilliseconds() - start, 300);
  EXPECT_FALSE(kit::IsSoundPlaying(sound));
  // Once a sound has played to its end its position is back at zero, so the resume at the next
  // step plays it whole and again ends at zero.
  EXPECT_EQ(kit::testing::SoundPosition(sound), 0.0);

  ASSERT_EQ(kit::PlaySound(sound, kit::PlayMode::Background, false), 0);
  EXPECT_TRUE(kit::IsSoundPlaying(sound));
  EXPECT_TRUE(WaitUntil([&] { return !kit::IsSoundPlaying(sound); }));
  EXPECT_EQ(kit::testing::SoundPosition(sound), 0.0);
}

TEST_F(SoundTest, LoopModePlaysOnPastTheEnd) {
  WriteBytes(Path("short.wav"), samples::ToneWav(200));
  int sound = kit::LoadSound(Path("short.wav").c_str());
  ASSERT_GE(sound, 0);
  ASSERT_EQ(kit::PlaySound(sound, kit::PlayMode::Loop, true), 0);
  // The sleep is three times the value given to ToneWav; a looping sound must still be playing
  // after it.
  sys::SleepMilliseconds(600);
  EXPECT_TRUE(kit::IsSoundPlaying(sound));
}

TEST_F(SoundTest, SoundsStreamThroughTheStreamTable) {
  int sound;
  int readsAfterLoad;
  {
    // The counting set is installed only inside this block. Later reads and the close must still
    // reach the counts through CountedCalls, because the open stream keeps the set that opened it.
    CountingStreams counting;
    sound = kit::LoadSound("virtual:bgm_a.ogg");
    ASSERT_GE(sound, 0);
    EXPECT_EQ(counting.calls().opens, 1);
    EXPECT_EQ(counting.calls().closes, 0);  // the file stays open while the sound exists
    readsAfterLoad = counting.calls().reads;
    kit::PlaySound(sound, kit::PlayMode::Background, true);
  }
  // The stream keeps the set that opened it, so it is read and closed through that set.
  EXPECT_TRUE(WaitUntil([&] { return CountedCalls().reads > readsAfterLoad; }));
  EXPECT_EQ(kit::UnloadSound(sound), 0);
  EXPECT_EQ(CountedCalls().closes, 1);
}

// A file that opens but holds no sound makes LoadSound return -1 and close the stream it opened.
TEST_F(SoundTest, AFileThatIsNoSoundIsClosedAgain) {
  CountingStreams counting;
  EXPECT_EQ(kit::LoadSound("virtual:figure.png"), -1);
  EXPECT_EQ(counting.calls().opens, 1);
  EXPECT_EQ(counting.calls().closes, 1);
}

// Covers a missing file, an empty one, plain text and a WAV and an OGG cut short, plus an empty
// name and a null pointer. Each one must give -1 rather than a handle.
TEST_F(SoundTest, MissingOrDamagedFilesAnswerMinusOne) {
  std::string wav = samples::ToneWav(100);
  WriteBytes(Path("empty.ogg"), "");
  WriteBytes(Path("text.mp3"), "plain words, no sound");
  WriteBytes(Path("riff.wav"), wav.substr(0, 20));
  WriteBytes(Path("ogg.ogg"), ReadBytes(samples::Path("bgm_a.ogg")).substr(0, 60));
  for (const char* name : {"missing.ogg", "empty.ogg", "text.mp3", "riff.wav", "ogg.ogg", ""}) {
    EXPECT_EQ(kit::LoadSound(Path(name).c_str()), -1) << name;
  }
  EXPECT_EQ(kit::LoadSound(nullptr), -1);
}

TEST_F(SoundTest, BadHandlesAnswerMinusOne) {
  int sound = Load("bgm_c.wav");
  ASSERT_GE(sound, 0);
  kit::PlaySound(sound, kit::PlayMode::Background, true);
  EXPECT_EQ(kit::UnloadSound(sound), 0);
  // The handle just unloaded, -1 and 77, a handle this test never received, must all be refused
  // the same way.
  for (int handle : {sound, -1, 77}) {
    EXPECT_EQ(kit::PlaySound(handle, kit::PlayMode::Background, true), -1);
    EXPECT_EQ(kit::StopSound(handle), -1);
    EXPECT_FALSE(kit::IsSoundPlaying(handle));
    EXPECT_EQ(kit::UnloadSound(handle), -1);
  }
  int other = Load("bgm_a.ogg");
  kit::PlaySound(other, kit::PlayMode::Background, true);
  // Unloading everything also stops a sound that is still playing.
  kit::UnloadAllSounds();
  EXPECT_FALSE(kit::IsSoundPlaying(other));
}

// The audio driver is forced to a name that does not exist. The kit must still start, load the
// sound and report a successful play. The test uses no fixture, so it ends the kit itself.
TEST(SoundDeviceTest, WithoutASoundDeviceTheKitRunsOnSilently) {
  kit::testing::UseHeadlessDrivers();
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  kit::SetScreenMode(32, 32, 32, 60);
  ASSERT_EQ(kit::StartKit(), 0);
  int sound = kit::LoadSound(samples::Path("bgm_a.ogg").c_str());
  EXPECT_GE(sound, 0);
  EXPECT_EQ(kit::PlaySound(sound, kit::PlayMode::Background, true), 0);
  kit::EndKit();
}

}  // namespace
