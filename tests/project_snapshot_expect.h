// Compares two project snapshots field by field, so that a failure names the field and part.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/project_snapshot.h"

// ASSERT_EQ on the sizes returns from this helper only, not from the calling test, and it keeps
// the loop from indexing past either vector; each failure message ends with the part's index.
inline void ExpectSameParts(const std::vector<package::PartSnapshot>& got,
                            const std::vector<package::PartSnapshot>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].path, want[i].path) << i;
    EXPECT_EQ(got[i].category, want[i].category) << i;
    EXPECT_EQ(got[i].isDefault, want[i].isDefault) << i;
    EXPECT_EQ(got[i].name, want[i].name) << i;
    EXPECT_EQ(got[i].x, want[i].x) << i;
    EXPECT_EQ(got[i].y, want[i].y) << i;
    EXPECT_EQ(got[i].visible, want[i].visible) << i;
  }
}

// The stage counts are asserted first, so indexing both vectors is in range; SCOPED_TRACE tags
// every failure below, including those inside ExpectSameParts, with the stage number.
inline void ExpectSameProject(const package::ProjectSnapshot& got, const package::ProjectSnapshot& want) {
  ASSERT_EQ(got.stages.size(), want.stages.size());
  EXPECT_EQ(got.current, want.current);
  for (size_t i = 0; i < got.stages.size(); ++i) {
    SCOPED_TRACE("stage " + std::to_string(i));
    const package::StageSnapshot& a = got.stages[i];
    const package::StageSnapshot& b = want.stages[i];
    EXPECT_EQ(a.figurePath, b.figurePath);
    EXPECT_EQ(a.figureX, b.figureX);
    EXPECT_EQ(a.figureY, b.figureY);
    EXPECT_EQ(a.backgroundPath, b.backgroundPath);
    EXPECT_EQ(a.bgmPath, b.bgmPath);
    ExpectSameParts(a.fashionItems, b.fashionItems);
    ExpectSameParts(a.faces, b.faces);
    ExpectSameParts(a.words, b.words);
    EXPECT_EQ(a.selFashion, b.selFashion);
    EXPECT_EQ(a.selFace, b.selFace);
    EXPECT_EQ(a.selWord, b.selWord);
  }
}
