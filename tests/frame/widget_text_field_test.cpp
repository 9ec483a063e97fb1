// The text field on the real kit: where a click starts an edit, typing through SDL's text
// events, commit, drop, the shared press flag and the Shift-JIS limits of a name.
#include <gtest/gtest.h>

#include <string>

#include "frame/button.h"
#include "frame/text_field.h"
#include "system/text.h"
#include "widget_fixture.h"

namespace {

constexpr int kLabelX = 630;  // over "名前"
constexpr int kBoxX = 800;
constexpr int kRowY = 650;

class TextFieldTest : public WidgetScreenTest {
 protected:
  void SetUp() override {
    WidgetScreenTest::SetUp();
    field_ = std::make_unique<frame::TextField>(kFieldX, kFieldY, kFieldWidth, Colours());
    field_->enabled = 1;
  }
  void TearDown() override {
    field_.reset();
    WidgetScreenTest::TearDown();
  }

  // One frame: the pointer moves, the button goes down or up, the field updates.
  bool Frame(int x, int y, bool down) {
    MoveAndPush(x, y, down);
    return field_->Update();
  }
  void ClickAt(int x, int y) {
    Frame(x, y, true);
    Frame(x, y, false);
  }
  // Enter, then the frame that sees it.
  bool Commit() {
    TapKey(SDL_SCANCODE_RETURN);
    return field_->Update();
  }

  std::unique_ptr<frame::TextField> field_;
};

TEST_F(TextFieldTest, StartsIdleAndDisabledWithItsFixedPlace) {
  frame::TextField field = MakeField();
  EXPECT_EQ(field.enabled, 0);
  EXPECT_FALSE(field.IsActive());
  EXPECT_EQ(field.GetText(), "");
  EXPECT_EQ(field.label, "名前");
  const frame::HitArea area = field.ClickArea();
  EXPECT_EQ(area.x1, 624);
  EXPECT_EQ(area.x2, 944);
  EXPECT_EQ(area.y1, 640);
  EXPECT_EQ(area.y2, 664);
}

TEST_F(TextFieldTest, WhereAClickStartsAnEdit) {
  struct Case {
    int x, y;
    bool starts;
  };
  const Case cases[] = {
      {kLabelX, kRowY, true}, {624, 640, true},  {943, 663, true}, {944, kRowY, false},
      {970, kRowY, false},    {983, kRowY, false}, {kBoxX, 664, false}, {623, kRowY, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.x << "," << test.y);
    frame::InputState::Instance().pressFlag = 0;
    frame::TextField field = MakeField();
    field.enabled = 1;
    MoveMouse(test.x, test.y);
    Press();
    EXPECT_FALSE(field.Update());
    Release();
    EXPECT_FALSE(field.Update());
    EXPECT_EQ(field.IsActive(), test.starts);
  }
}

TEST_F(TextFieldTest, DisabledFieldIgnoresClicksAndKeepsThePressFlag) {
  field_->enabled = 0;
  Frame(kLabelX, kRowY, true);
  frame::InputState::Instance().pressFlag = 1;  // pressed over another widget
  Frame(kLabelX, kRowY, false);
  EXPECT_FALSE(field_->IsActive());
  EXPECT_EQ(frame::InputState::Instance().pressFlag, 1);
}

TEST_F(TextFieldTest, EnterCommitsTheTypedTextOnce) {
  ClickAt(kBoxX, kRowY);
  ASSERT_TRUE(field_->IsActive());
  Type("名前");
  Type("テスト");
  Type("abc");
  EXPECT_FALSE(field_->Update());
  EXPECT_TRUE(Commit());
  EXPECT_EQ(field_->GetText(), "名前テストabc");
  EXPECT_FALSE(field_->IsActive());
  for (int frame = 0; frame < 3; ++frame) {
    Pump();
    EXPECT_FALSE(field_->Update());
  }
}

TEST_F(TextFieldTest, EditStartsFromTheTextAndCanBeEmptied) {
  field_->text = "old";
  ClickAt(kBoxX, kRowY);
  Type("er");
  ASSERT_TRUE(Commit());
  EXPECT_EQ(field_->text, "older");
  ClickAt(kBoxX, kRowY);
  for (int i = 0; i < 5; ++i) {
    TapKey(SDL_SCANCODE_BACKSPACE);
  }
  ASSERT_TRUE(Commit());
  EXPECT_EQ(field_->text, "");
}

TEST_F(TextFieldTest, EscapeDoesNotCancelTheEdit) {
  ClickAt(kBoxX, kRowY);
  Type("x");
  TapKey(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(field_->Update());
  EXPECT_TRUE(field_->IsActive());
  EXPECT_TRUE(Commit());
  EXPECT_EQ(field_->text, "x");
}

// The main loop ends on the release of Escape; the field's key input must not keep it.
TEST_F(TextFieldTest, ReleasingEscapeWhileEditingEndsTheProgram) {
  frame::InputState& input = frame::InputState::Instance();
  ClickAt(kBoxX, kRowY);
  ASSERT_TRUE(field_->IsActive());
  PushKey(SDL_SCANCODE_ESCAPE, true);
  Pump();
  EXPECT_FALSE(input.KeyReleased(frame::key::kEscape));
  EXPECT_FALSE(field_->Update());
  PushKey(SDL_SCANCODE_ESCAPE, false);
  Pump();
  EXPECT_TRUE(input.KeyReleased(frame::key::kEscape));
  EXPECT_TRUE(field_->IsActive());
}

TEST_F(TextFieldTest, ClickOutsideDropsTheEditAndKeepsTheText) {
  field_->text = "kept";
  ClickAt(kBoxX, kRowY);
  Type("lost");
  EXPECT_FALSE(Frame(100, 100, true));
  EXPECT_TRUE(field_->IsActive());
  EXPECT_FALSE(Frame(100, 100, false));
  EXPECT_FALSE(field_->IsActive());
  EXPECT_EQ(field_->text, "kept");
  EXPECT_EQ(frame::InputState::Instance().pressFlag, 0);
  // The next edit starts from the kept text, not from the dropped one.
  ClickAt(kBoxX, kRowY);
  ASSERT_TRUE(Commit());
  EXPECT_EQ(field_->text, "kept");
}

TEST_F(TextFieldTest, ClicksOnTheEdgesOfTheAreaKeepTheEdit) {
  ClickAt(kBoxX, kRowY);
  const int edges[][2] = {{624, 640}, {944, 664}, {944, kRowY}, {kBoxX, 664}};
  for (const auto& edge : edges) {
    ClickAt(edge[0], edge[1]);
    EXPECT_TRUE(field_->IsActive()) << edge[0] << "," << edge[1];
  }
  ClickAt(945, kRowY);
  EXPECT_FALSE(field_->IsActive());
}

TEST_F(TextFieldTest, WhoeverSeesThePressFlagFirstWinsAClickOnAnotherWidget) {
  frame::Button button(100, 100, 80, "B", Colours());
  button.enabled = 1;
  for (bool buttonFirst : {true, false}) {
    SCOPED_TRACE(buttonFirst ? "button first" : "field first");
    frame::InputState::Instance().pressFlag = 0;
    ClickAt(kBoxX, kRowY);
    ASSERT_TRUE(field_->IsActive());
    MoveMouse(120, 110);
    Press();
    EXPECT_FALSE(button.IsClicked());
    EXPECT_FALSE(field_->Update());
    Release();
    bool clicked;
    if (buttonFirst) {
      clicked = button.IsClicked();
      field_->Update();
    } else {
      field_->Update();
      clicked = button.IsClicked();
    }
    EXPECT_EQ(clicked, buttonFirst);
    EXPECT_EQ(field_->IsActive(), buttonFirst);
    if (field_->IsActive()) {
      ASSERT_TRUE(Commit());
    }
  }
}

// While editing, a press that began over no widget and one that began in the box click nothing
// where they are let go, a button included; the first drops the edit, as a click outside does.
TEST_F(TextFieldTest, APressThatBeganOverNoWidgetClicksNothingWhereItEnds) {
  frame::Button button(100, 100, 80, "B", Colours());
  button.enabled = 1;
  const struct {
    const char* where;
    int x, y;
    bool dropsTheEdit;
  } presses[] = {{"on the canvas", 600, 300, true}, {"in the box", kBoxX, kRowY, false}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.where);
    field_->DropEdit();
    ClickAt(kBoxX, kRowY);
    ASSERT_TRUE(field_->IsActive());
    MoveAndPush(press.x, press.y, true);
    EXPECT_FALSE(button.IsClicked());
    EXPECT_FALSE(field_->Update());
    MoveMouse(120, 110);  // held over the button for a frame, then let go there
    EXPECT_FALSE(button.IsClicked());
    EXPECT_FALSE(field_->Update());
    Release();  // the button is tested first
    EXPECT_FALSE(button.IsClicked());
    EXPECT_FALSE(field_->Update());
    EXPECT_EQ(field_->IsActive(), !press.dropsTheEdit);
  }
}

TEST_F(TextFieldTest, NameIsLimitedTo255BytesOfShiftJis) {
  ClickAt(kBoxX, kRowY);
  for (int i = 0; i < 130; ++i) {
    Type("あ");  // two bytes each in Shift-JIS
  }
  Type("ab");
  ASSERT_TRUE(Commit());
  std::string expected;
  for (int i = 0; i < 127; ++i) {
    expected += "あ";
  }
  expected += "a";
  EXPECT_EQ(field_->text, expected);
  EXPECT_EQ(sys::SjisLength(field_->text), 255);
}

TEST_F(TextFieldTest, CharactersShiftJisCannotHoldAreRefused) {
  ClickAt(kBoxX, kRowY);
  Type("a");
  Type("😀");
  Type("한");
  Type("ｷb");
  ASSERT_TRUE(Commit());
  EXPECT_EQ(field_->text, "aｷb");
}

// Shift-JIS would store each refused character as the look-alike it comes back as; the
// look-alikes themselves, as an input method gives them, are taken.
TEST_F(TextFieldTest, CharactersThatWouldComeBackAsLookAlikesAreRefused) {
  ClickAt(kBoxX, kRowY);
  Type("A¥B〜C—D−E‖F¢G£H¬I");
  Type("～￥―－∥￠￡￢");
  ASSERT_TRUE(Commit());
  EXPECT_EQ(field_->text, "ABCDEFGHI～￥―－∥￠￡￢");
}

struct FieldPaint {
  const char* name;
  bool enabled;
  kit::Colour box;
  kit::Colour ink;
};

TEST_F(TextFieldTest, BoxLabelAndTextInEachState) {
  const FieldPaint cases[] = {
      {"enabled", true, kit::GetColour(255, 255, 255), Colours().line},
      {"disabled", false, Colours().fill, Colours().pressed},
  };
  for (const FieldPaint& test : cases) {
    SCOPED_TRACE(test.name);
    field_->enabled = test.enabled;
    field_->text = "Name";
    MoveMouse(kBoxX, kRowY);
    Clear();
    field_->Draw();
    Shot(std::string("text_field_") + test.name);
    EXPECT_EQ(Pixel(664, kRowY), test.ink);
    EXPECT_EQ(Pixel(665, kRowY), test.ink);
    EXPECT_EQ(Pixel(666, kRowY), test.box);
    EXPECT_EQ(Pixel(983, kRowY), test.ink);
    EXPECT_EQ(Pixel(970, 641), test.ink);
    EXPECT_EQ(Pixel(970, 662), test.ink);
    EXPECT_EQ(Pixel(970, 660), test.box);
    EXPECT_EQ(Pixel(984, kRowY), 0u);
    EXPECT_EQ(Pixel(663, kRowY), 0u);
    auto [labelFirst, labelLast] = InkedColumns(620, 640, 664, 664, 0u);
    EXPECT_GE(labelFirst, 624);
    EXPECT_LE(labelFirst, 626);
    auto [textFirst, textLast] = InkedColumns(666, 642, 982, 662, test.box);
    EXPECT_GE(textFirst, 672);
    EXPECT_LE(textFirst, 674);
    EXPECT_TRUE(AnyPixel(672, 646, 720, 662, kit::GetColour(0, 0, 0)));
  }
}

// A 255-byte name, idle and while it is edited, stops inside the box's double frame.
TEST_F(TextFieldTest, ALongTextStopsInsideTheBox) {
  const std::string longText(sys::kTextFieldMaxBytes, 'W');
  const kit::Colour white = kit::GetColour(255, 255, 255);
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "idle");
    field_->text = longText;
    if (editing) {
      ClickAt(kBoxX, kRowY);
      ASSERT_TRUE(field_->IsActive());
    }
    MoveMouse(0, 0);
    Clear();
    field_->Draw();
    Shot(std::string("text_field_long_") + (editing ? "editing" : "idle"));
    auto [first, last] = InkedColumns(666, 642, 982, 662, white);
    EXPECT_GE(last, 975) << "drawn up to the frame";
    for (int y = 640; y < 664; ++y) {
      EXPECT_EQ(Pixel(982, y), Colours().line) << y;
      EXPECT_EQ(Pixel(983, y), Colours().line) << y;
      for (int x = 984; x < kWidth; ++x) {
        ASSERT_EQ(Pixel(x, y), 0u) << x << "," << y;
      }
    }
    for (int x = 664; x < 984; ++x) {
      EXPECT_EQ(Pixel(x, 640), Colours().line) << x;
      EXPECT_EQ(Pixel(x, 663), Colours().line) << x;
      EXPECT_EQ(Pixel(x, 664), 0u) << x;
    }
  }
}

TEST_F(TextFieldTest, WhileEditingTheKitDrawsTheEditAndTheInputMethodsConversion) {
  field_->text = "shown";
  ClickAt(kBoxX, kRowY);
  field_->text = "not shown";  // an owner's write during an edit
  Clear();
  field_->Draw();
  Shot("text_field_editing");
  auto [first, last] = InkedColumns(666, 642, 982, 662, kit::GetColour(255, 255, 255));
  EXPECT_GE(first, 672);
  EXPECT_LT(last, 740) << "only the edit's \"shown\" and its cursor";

  Compose("にほんご");
  Clear();
  field_->Draw();
  Shot("text_field_composing");
  // The conversion is underlined in the input method's red.
  EXPECT_TRUE(AnyPixel(672, 644, 982, 680, kit::GetColour(255, 0, 0)));
}

}  // namespace
