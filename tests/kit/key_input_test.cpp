// Key input: typed text and the input method's composition through the message pump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "screen_fixture.h"
#include "tests/wait_until.h"

namespace {

// The byte limit for the default inputs, counted in Shift-JIS bytes: 127 "あ" of 2 bytes each make
// 254, so one more single-byte character fits and no two-byte one does. A longer set string is cut
// to exactly this many 'z's.
constexpr int kNameBytes = 255;
const kit::Colour kBlack = kit::GetColour(0, 0, 0);

class KeyInputTest : public ScreenTest {
 protected:
  // The 200x40 screen matches the area InkedColumns scans. Making the input active is what turns
  // on SDL's text input, which the first test checks.
  void SetUp() override {
    StartKit(200, 40);
    input_ = kit::CreateKeyInput(kNameBytes, false, false, false);
    ASSERT_GE(input_, 0);
    ASSERT_EQ(kit::SetActiveKeyInput(input_), 0);
  }

  // 512 bytes hold the 255-byte limit in any UTF-8 it comes back as, plus the terminator.
  std::string Text() const {
    char buffer[512];
    EXPECT_EQ(kit::GetKeyInputString(input_, buffer, sizeof buffer), 0);
    return buffer;
  }

  // Pushed text and keys reach the active input only when the pump runs, so every test pushes
  // first and then pumps once.
  static void Pump() { ASSERT_EQ(kit::ProcessMessages(), 0); }

  int input_ = -1;
};

TEST_F(KeyInputTest, TypedTextIsAppendedJapaneseIncluded) {
  EXPECT_TRUE(SDL_IsTextInputActive());
  PushText("Ab1");
  PushText("日本語");
  Pump();
  EXPECT_EQ(Text(), "Ab1日本語");
  EXPECT_EQ(kit::GetKeyInputState(input_), 0);
}

struct EditCase {
  const char* name;
  std::vector<SDL_Scancode> keys;
  const char* typed;  // typed after the keys
  const char* expected;
};

// Each kana is 3 bytes in UTF-8. The expected strings show that keys move by whole characters: two
// LEFTs from the end put the cursor between い and う.
TEST_F(KeyInputTest, EditingKeysMoveTheCursorByWholeCharacters) {
  const std::vector<EditCase> cases = {
      {"backspace", {SDL_SCANCODE_BACKSPACE}, "", "あいう"},
      {"left then type", {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT}, "x", "あいxうえ"},
      {"home then delete", {SDL_SCANCODE_HOME, SDL_SCANCODE_DELETE}, "", "いうえ"},
      {"home, right, type", {SDL_SCANCODE_HOME, SDL_SCANCODE_RIGHT}, "x", "あxいうえ"},
      {"end then type", {SDL_SCANCODE_HOME, SDL_SCANCODE_END}, "x", "あいうえx"},
      {"backspace at the start", {SDL_SCANCODE_HOME, SDL_SCANCODE_BACKSPACE}, "", "あいうえ"},
      {"delete at the end", {SDL_SCANCODE_DELETE}, "", "あいうえ"},
      {"right at the end", {SDL_SCANCODE_RIGHT}, "x", "あいうえx"},
  };
  for (const EditCase& c : cases) {
    // Setting the string leaves the cursor at its end, as "backspace" removing え and "delete at
    // the end" changing nothing show.
    ASSERT_EQ(kit::SetKeyInputString(input_, "あいうえ"), 0);
    for (SDL_Scancode key : c.keys) {
      PressKey(key);
    }
    if (c.typed[0] != '\0') {
      PushText(c.typed);
    }
    // Keys and text of a case go through one poll in the order pushed, so typed text lands where
    // the keys left the cursor.
    Pump();
    EXPECT_EQ(Text(), c.expected) << c.name;
  }
}

// Text pushed after RETURN in the same poll is dropped, because the finished input stops
// listening. State 1 means finished.
TEST_F(KeyInputTest, EnterFinishesAndTheInputStopsListening) {
  PushText("名前");
  PressKey(SDL_SCANCODE_RETURN);
  PushText("more");
  Pump();
  EXPECT_EQ(kit::GetKeyInputState(input_), 1);
  EXPECT_EQ(Text(), "名前");
  EXPECT_FALSE(SDL_IsTextInputActive());
  // Activating it again starts a new edit of the same string.
  ASSERT_EQ(kit::SetActiveKeyInput(input_), 0);
  EXPECT_EQ(kit::GetKeyInputState(input_), 0);
  PushText("2");
  Pump();
  EXPECT_EQ(Text(), "名前2");
}

// With the second argument false, ESCAPE leaves the state at 0. With it true, the input ends in
// state 2.
TEST_F(KeyInputTest, EscapeCancelsOnlyWhenCancellingIsOn) {
  PressKey(SDL_SCANCODE_ESCAPE);
  Pump();
  EXPECT_EQ(kit::GetKeyInputState(input_), 0);
  int cancellable = kit::CreateKeyInput(kNameBytes, true, false, false);
  kit::SetActiveKeyInput(cancellable);
  PressKey(SDL_SCANCODE_ESCAPE);
  Pump();
  EXPECT_EQ(kit::GetKeyInputState(cancellable), 2);
}

TEST_F(KeyInputTest, TheShiftJisLimitRefusesWhatDoesNotFit) {
  std::string almostFull;
  for (int i = 0; i < 127; ++i) {
    almostFull += "あ";  // 2 bytes each in Shift-JIS, 254 in all
  }
  ASSERT_EQ(kit::SetKeyInputString(input_, almostFull.c_str()), 0);
  PushText("い");
  PushText("a");
  PushText("b");
  Pump();
  EXPECT_EQ(Text(), almostFull + "a");
}

// Characters without a Shift-JIS form are dropped one by one while their neighbours stay. Of the
// two tildes only the full-width one is kept. SetKeyInputString filters the same way and also
// drops the newline.
TEST_F(KeyInputTest, CharactersShiftJisCannotHoldAreRefused) {
  PushText("a😀b");
  PushText("\xED\x9F\xBF");  // U+D7FF, a Hangul letter outside Shift-JIS
  PushText("①ｱ〜～");  // U+301C would come back as U+FF5E
  Pump();
  EXPECT_EQ(Text(), "ab①ｱ～");
  ASSERT_EQ(kit::SetKeyInputString(input_, "x😀y\n"), 0);
  EXPECT_EQ(Text(), "xy");
}

TEST_F(KeyInputTest, ASetStringLongerThanTheLimitIsCut) {
  ASSERT_EQ(kit::SetKeyInputString(input_, std::string(300, 'z').c_str()), 0);
  EXPECT_EQ(Text(), std::string(kNameBytes, 'z'));
}

// The third argument keeps single-byte characters, and half-width katakana count as one. The
// fourth keeps ASCII digits only, so full-width ２ and '-' go.
TEST_F(KeyInputTest, RestrictedInputsTakeOnlyTheirCharacters) {
  int singleByte = kit::CreateKeyInput(10, false, true, false);
  int numbers = kit::CreateKeyInput(10, false, false, true);
  char buffer[64];
  kit::SetKeyInputString(singleByte, "aあｱ1");
  kit::GetKeyInputString(singleByte, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "aｱ1");
  kit::SetKeyInputString(numbers, "a1２3-");
  kit::GetKeyInputString(numbers, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "13");
}

TEST_F(KeyInputTest, TextGoesOnlyToTheActiveInput) {
  int other = kit::CreateKeyInput(kNameBytes, false, false, false);
  kit::SetActiveKeyInput(other);
  PushText("to other");
  Pump();
  // -1 makes no input active and turns SDL's text input off, so later text reaches no input.
  kit::SetActiveKeyInput(-1);
  EXPECT_FALSE(SDL_IsTextInputActive());
  PushText("to nobody");
  Pump();
  char buffer[64];
  kit::GetKeyInputString(other, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "to other");
  EXPECT_EQ(Text(), "");
}

// A box over the screen holds the keys: the edit stays as it was, text, cursor and state.
TEST_F(KeyInputTest, AHeldInputTakesNoKeyAndGoesOnWhereItWasOnceLetGo) {
  // LEFT puts the cursor between 名 and 前. The composition "に" is never committed.
  kit::SetKeyInputString(input_, "名前");
  PressKey(SDL_SCANCODE_LEFT);
  PushComposition("に", 1);
  Pump();
  // While held, text, composition and editing keys, RETURN included, all leave the string and the
  // editing state alone.
  kit::HoldKeyInput(true);
  EXPECT_FALSE(SDL_IsTextInputActive());
  PushText("abc");
  PushComposition("ほん", 2);
  for (SDL_Scancode key : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_HOME, SDL_SCANCODE_RETURN}) {
    PressKey(key);
  }
  Pump();
  EXPECT_EQ(Text(), "名前");
  EXPECT_EQ(kit::GetKeyInputState(input_), kit::kKeyInputEditing);
  // Another input made active meanwhile waits as well.
  const int other = kit::CreateKeyInput(kNameBytes, false, false, false);
  // Making an input active while held does not turn text input back on; only HoldKeyInput(false)
  // does.
  kit::SetActiveKeyInput(other);
  EXPECT_FALSE(SDL_IsTextInputActive());
  kit::SetActiveKeyInput(input_);
  kit::HoldKeyInput(false);
  EXPECT_TRUE(SDL_IsTextInputActive());
  PushText("x");
  Pump();
  EXPECT_EQ(Text(), "名x前") << "the cursor stayed where it was";
}

// While a three-character composition is open, BACKSPACE and RETURN belong to the input method and
// neither edits nor finishes. Once "日本" is committed, BACKSPACE edits the string again and removes
// 本.
TEST_F(KeyInputTest, KeysBelongToTheInputMethodWhileItComposes) {
  kit::SetKeyInputString(input_, "名");
  PushComposition("にほん", 3);
  PressKey(SDL_SCANCODE_BACKSPACE);
  PressKey(SDL_SCANCODE_RETURN);
  Pump();
  EXPECT_EQ(Text(), "名");
  EXPECT_EQ(kit::GetKeyInputState(input_), 0);
  PushText("日本");
  PressKey(SDL_SCANCODE_BACKSPACE);
  Pump();
  EXPECT_EQ(Text(), "名日");
}

// Columns that hold any pixel other than black, within the first rows.
int InkedColumns() {
  // Covers the whole 200x40 screen. The break counts each column once, however many of its pixels
  // are inked.
  int columns = 0;
  for (int x = 0; x < 200; ++x) {
    for (int y = 0; y < 40; ++y) {
      if (kit::testing::ReadPixel(x, y) != kBlack) {
        ++columns;
        break;
      }
    }
  }
  return columns;
}

TEST_F(KeyInputTest, TheEditStringIsDrawnWithCursorAndComposition) {
  kit::KeyInputColours colours = {};
  colours.text = kit::GetColour(255, 255, 255);
  colours.cursor = kit::GetColour(0, 0, 255);
  colours.imeText = kit::GetColour(0, 0, 128);
  colours.imeLine = kit::GetColour(255, 0, 0);
  colours.imeCursor = kit::GetColour(0, 255, 0);
  kit::SetKeyInputColours(colours);
  // With blinking off the cursor is drawn on every draw, so the column counts below are fixed.
  kit::SetKeyInputCursorBlink(false);

  ASSERT_EQ(kit::DrawKeyInputString(input_, 10, 4), 0);
  EXPECT_EQ(Pixel(10, 10), colours.cursor);  // an empty edit shows only its cursor
  // The cursor alone is 2 columns wide.
  EXPECT_EQ(InkedColumns(), 2);

  kit::SetKeyInputString(input_, "ab");
  kit::ClearDrawTarget();
  kit::DrawKeyInputString(input_, 10, 4);
  int plain = InkedColumns();
  EXPECT_GT(plain, 6);

  PushComposition("にほん", 1);
  Pump();
  kit::ClearDrawTarget();
  kit::DrawKeyInputString(input_, 10, 4);
  // Three composed kana must add more than 30 columns to the plain "ab".
  EXPECT_GT(InkedColumns(), plain + 30);
  bool underlined = false;
  bool imeCursor = false;
  bool imeBackground = false;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 200; ++x) {
      underlined = underlined || Pixel(x, y) == colours.imeLine;
      imeCursor = imeCursor || Pixel(x, y) == colours.imeCursor;
      imeBackground = imeBackground || Pixel(x, y) == colours.imeText;
    }
  }
  EXPECT_TRUE(underlined);
  EXPECT_TRUE(imeCursor);
  EXPECT_TRUE(imeBackground);
  // Blinking on: the cursor comes and goes.
  kit::SetKeyInputCursorBlink(true);
  // Activating the input again starts a new edit, which drops the open composition.
  kit::SetActiveKeyInput(input_);  // a new edit, without the composition
  kit::SetKeyInputString(input_, "");
  bool seenShown = false;
  bool seenHidden = false;
  // Draws again and again until one draw shows ink and another shows none.
  EXPECT_TRUE(WaitUntil([&] {
    kit::ClearDrawTarget();
    kit::DrawKeyInputString(input_, 10, 4);
    (InkedColumns() > 0 ? seenShown : seenHidden) = true;
    return seenShown && seenHidden;
  }));
}

TEST_F(KeyInputTest, AFinishedInputDrawsNothing) {
  kit::SetKeyInputString(input_, "done");
  PressKey(SDL_SCANCODE_RETURN);
  Pump();
  // A finished input still answers 0 to a draw and draws nothing.
  ASSERT_EQ(kit::DrawKeyInputString(input_, 10, 4), 0);
  EXPECT_EQ(InkedColumns(), 0);
}

TEST_F(KeyInputTest, BadHandlesAnswerMinusOne) {
  ASSERT_EQ(kit::DeleteKeyInput(input_), 0);
  // The deleted input was the active one, so text input goes off.
  EXPECT_FALSE(SDL_IsTextInputActive());
  char buffer[8];
  // The deleted handle, -1 and 50, which was never made, are all refused.
  for (int handle : {input_, -1, 50}) {
    EXPECT_EQ(kit::DeleteKeyInput(handle), -1);
    EXPECT_EQ(kit::SetKeyInputString(handle, "x"), -1);
    EXPECT_EQ(kit::GetKeyInputState(handle), -1);
    EXPECT_EQ(kit::GetKeyInputString(handle, buffer, sizeof buffer), -1);
    EXPECT_EQ(kit::DrawKeyInputString(handle, 0, 0), -1);
  }
  // -1 is left out here because SetActiveKeyInput takes it to mean no input.
  EXPECT_EQ(kit::SetActiveKeyInput(50), -1);
}

TEST_F(KeyInputTest, GetStringCutsToTheCallersBuffer) {
  kit::SetKeyInputString(input_, "abcdef");
  char buffer[4];
  // 4 bytes hold 3 characters and the terminator.
  ASSERT_EQ(kit::GetKeyInputString(input_, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "abc");
  kit::SetKeyInputString(input_, "aあ");
  // With 3 bytes, "あ" (3 bytes in UTF-8) does not fit after "a" and its terminator, so the cut
  // falls before it and no character is split.
  ASSERT_EQ(kit::GetKeyInputString(input_, buffer, 3), 0);
  EXPECT_STREQ(buffer, "a");
  // A zero-sized buffer has no room even for the terminator and is refused.
  EXPECT_EQ(kit::GetKeyInputString(input_, buffer, 0), -1);
}

}  // namespace
