/*
 * Runs kit::MatchFileNameGlob over a table of names and patterns. '*' matches any run, including
 * an empty one, and '?' matches exactly one character, a multibyte UTF-8 character such as あ
 * included. Matching is case-sensitive and must cover the whole name.
 */
#include "kit/internal/file_name_glob.h"

#include <gtest/gtest.h>

namespace {

struct WildcardCase {
  const char* name;
  const char* pattern;
  bool matches;
};

// Matching "abcabd" against "*abd" only works if the star retries after "abc" fails. An empty
// pattern matches only the empty name.
TEST(WildcardTest, StarsAndQuestionMarks) {
  const WildcardCase cases[] = {
      {"figure.png", "*", true},        {"", "*", true},
      {"figure.png", "*.png", true},    {"figure.png", "*.PNG", false},
      {"a.x.b", "*.b", true},           {"aba", "*a", true},
      {"abc", "a?c", true},             {"ac", "a?c", false},
      {"abbc", "a?c", false},           {"あc", "?c", true},
      {"日本.png", "??.png", true},     {"日本.png", "?.png", false},
      {"stage01", "stage??", true},     {"stage1", "stage??", false},
      {"abc", "abc", true},             {"abc", "ab", false},
      {"ab", "abc", false},             {"abcabd", "*abd", true},
      {"abc", "a*b*c*", true},          {"abc", "**c", true},
      {"back", "", false},              {"", "", true},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(kit::MatchFileNameGlob(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
  }
}

}  // namespace
