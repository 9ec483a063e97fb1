// A name read with bytes that are not Shift-JIS is shown with a replacement mark for each of
// them, between its valid characters, in the field's Japanese font.
#include <gtest/gtest.h>

#include "frame/text_field.h"
#include "system/text.h"
#include "widget_fixture.h"

namespace {

constexpr int kTextLeft = 666;  // inside the field's box
constexpr int kTextTop = 642;
constexpr int kTextRight = 982;
constexpr int kTextBottom = 662;

class TextFieldMarkTest : public WidgetScreenTest {
 protected:
  // The columns the field's text inks when it shows `text`.
  std::pair<int, int> TextColumns(const std::string& text, const std::string& shot) {
    frame::TextField field = MakeField();
    field.enabled = 1;
    field.text = text;
    Clear();
    field.Draw();
    Shot(shot);
    return InkedColumns(kTextLeft, kTextTop, kTextRight, kTextBottom, kit::GetColour(255, 255, 255));
  }
};

TEST_F(TextFieldMarkTest, EachMarkIsDrawnWhereItsByteWas) {
  const std::string mark(sys::kReplacementMark);
  const auto [plainFirst, plainLast] = TextColumns("帽子", "name_plain");
  const auto [markedFirst, markedLast] = TextColumns("帽子" + mark, "name_one_mark");
  const auto [twiceFirst, twiceLast] = TextColumns("帽子" + mark + mark, "name_two_marks");
  EXPECT_EQ(markedFirst, plainFirst);
  EXPECT_GT(markedLast, plainLast + 4);
  EXPECT_GT(twiceLast, markedLast + 4);
}

}  // namespace
