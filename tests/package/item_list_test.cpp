// One list of a stage: packed slots, a count, and a selection that is none exactly when the
// list is empty, kept through appends, deletes and moves.
#include "package/item_list.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// A part that notes when it is released.
struct Part {
  // A nonzero loadFailed is what makes Append refuse a part in the first test, which then expects
  // that part released all the same.
  Part(std::string name, std::vector<std::string>& released, uint8_t loadFailed = 0)
      : loadFailed(loadFailed), name(std::move(name)), released(released) {}
  // Each destruction appends the name, so `released` records the order in which parts were let go.
  ~Part() { released.push_back(name); }

  uint8_t loadFailed;
  std::string name;
  std::vector<std::string>& released;
};

struct Stage {
  // Declared before slots so that it is destroyed after them: members go in reverse order, and
  // each part's destructor still writes into it when the Stage ends.
  std::vector<std::string> released;  // outlives the parts
  std::array<std::unique_ptr<Part>, 3> slots;
  int32_t count = 0;
  int32_t selected = package::kNoSelection;

  package::ItemList<std::array<std::unique_ptr<Part>, 3>> List() {
    // Builds a new list over the same slots, count and selection each call; the tests then read
    // count and selected from the Stage, so the list's changes land in these fields.
    return package::MakeItemList(slots, count, &selected);
  }
  // Appends the names and selects `select`.
  void Fill(std::initializer_list<const char*> names, int32_t select) {
    for (const char* name : names) {
      EXPECT_TRUE(List().Append(std::make_unique<Part>(name, released)));
    }
    // The cases also select 5, 7 or kNoSelection, and expect that value kept by the operations
    // that then do nothing.
    List().Select(select);
  }
  std::string Names() const {
    std::string names;
    for (int32_t i = 0; i < count; ++i) {
      names += slots[static_cast<size_t>(i)]->name;
    }
    return names;
  }
};

TEST(ItemList, AppendRefusesAFullListAndAFailedLoadAndReleasesThePart) {
  Stage stage;
  EXPECT_FALSE(stage.List().Append(std::make_unique<Part>("x", stage.released, 1)));
  EXPECT_EQ(stage.count, 0);
  stage.Fill({"a", "b", "c"}, 0);
  EXPECT_TRUE(stage.List().IsFull());
  EXPECT_FALSE(stage.List().Append(std::make_unique<Part>("d", stage.released)));
  EXPECT_EQ(stage.Names(), "abc");
  // Only the two refused parts are released, in the order they were refused; a, b and c stay held.
  EXPECT_EQ(stage.released, (std::vector<std::string>{"x", "d"}));
}

TEST(ItemList, DeleteSelectedClosesTheGapAndTheSelectionFollows) {
  struct Case {
    int32_t selected;
    const char* left;
    int32_t selectedAfter;
  } cases[] = {
      {0, "bc", 0},                     // the follower
      {1, "ac", 1},                     // the follower
      {2, "ab", 1},                     // the new last
      {5, "abc", 5},                    // a selection naming no part deletes nothing
      {package::kNoSelection, "abc", package::kNoSelection},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.selected);
    Stage stage;
    stage.Fill({"a", "b", "c"}, test.selected);
    stage.List().DeleteSelected();
    EXPECT_EQ(stage.Names(), test.left);
    EXPECT_EQ(stage.selected, test.selectedAfter);
    // After a delete the gap closes toward slot 0, so the last slot must be emptied: deleting a
    // moves b and c into slots 0 and 1 and leaves slot 2 null.
    EXPECT_EQ(stage.slots[2] == nullptr, std::string(test.left).size() == 2);
  }
  Stage one;
  one.Fill({"a"}, 0);
  one.List().DeleteSelected();
  EXPECT_EQ(one.count, 0);
  EXPECT_EQ(one.selected, package::kNoSelection);
}

TEST(ItemList, MoveSelectedSwapsWithTheNeighbourAndDoesNothingAtAnEnd) {
  struct Case {
    int32_t selected, step;
    const char* order;
    int32_t selectedAfter;
  } cases[] = {
      {1, -1, "bac", 0}, {1, +1, "acb", 2}, {0, -1, "abc", 0}, {2, +1, "abc", 2}, {7, -1, "abc", 7},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.selected << " by " << test.step);
    Stage stage;
    stage.Fill({"a", "b", "c"}, test.selected);
    stage.List().MoveSelected(test.step);
    EXPECT_EQ(stage.Names(), test.order);
    EXPECT_EQ(stage.selected, test.selectedAfter);
    EXPECT_TRUE(stage.released.empty());
  }
}

TEST(ItemList, ClearReleasesInSlotOrderAndLeavesNoSelection) {
  Stage stage;
  stage.Fill({"a", "b", "c"}, 1);
  stage.List().Clear();
  EXPECT_EQ(stage.released, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(stage.count, 0);
  EXPECT_EQ(stage.selected, package::kNoSelection);
}

TEST(ItemList, AListWithoutASelectionNamesNone) {
  Stage stage;
  stage.Fill({"a"}, 0);
  // With a null selection pointer the list reports kNoSelection and no selected part, though slot
  // 0 holds one; At past the count gives null.
  const auto list = package::MakeItemList(stage.slots, stage.count, static_cast<int32_t*>(nullptr));
  EXPECT_EQ(list.SelectedSlot(), package::kNoSelection);
  EXPECT_EQ(list.Selected(), nullptr);
  EXPECT_EQ(list.At(0)->name, "a");
  EXPECT_EQ(list.At(1), nullptr);
}

}  // namespace
