/*
 * Runs table-driven checks of sys::RemoveExtension, sys::RemoveFileSpec and sys::FileTitle on
 * Linux paths.
 */
#include "system/paths.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
  const char* path;
  const char* withoutExtension;
  const char* folder;
  const char* title;
};

// Edge rows: only the last extension goes ("b.tar.svp" gives "b.tar"); a dot in a folder name is
// not an extension; the root stays "/"; a trailing slash gives an empty title; a bare name has an
// empty folder.
const PathCase kCases[] = {
    {"/a/b.svp", "/a/b", "/a", "b.svp"},
    {"/a/b.tar.svp", "/a/b.tar", "/a", "b.tar.svp"},
    {"/a.d/b", "/a.d/b", "/a.d", "b"},
    {"/b", "/b", "/", "b"},
    {"b.svp", "b", "", "b.svp"},
    {"/", "/", "/", ""},
    {"/a/b/", "/a/b/", "/a/b", ""},
    {"/home/ユーザー/作品.svw", "/home/ユーザー/作品", "/home/ユーザー", "作品.svw"},
    {"", "", "", ""},
};

TEST(Paths, SplitLinuxPaths) {
  for (const PathCase& c : kCases) {
    EXPECT_EQ(sys::RemoveExtension(c.path), c.withoutExtension) << c.path;
    EXPECT_EQ(sys::RemoveFileSpec(c.path), c.folder) << c.path;
    EXPECT_EQ(sys::FileTitle(c.path), c.title) << c.path;
  }
}

}  // namespace
