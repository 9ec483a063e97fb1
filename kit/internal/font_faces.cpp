/*
 * Finds a font file through fontconfig. A pattern is built from the family name, or from a default
 * Japanese sans-serif query, and fontconfig's configuration and defaults are filled in before the
 * best match is taken. A named family is accepted only when the match really lists it.
 */
#include "kit/internal/font_faces.h"

#include <fontconfig/fontconfig.h>

namespace kit {
namespace {

constexpr const char* kDefaultFacePattern = "sans-serif:lang=ja";

bool HasFamily(FcPattern* match, const char* family) {
  FcChar8* name = nullptr;
  // Each family value of the match is read in turn until none is left; names compare without case.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool FindFontFile(const char* family, FontFile& out) {
  if (!FcInit()) {
    return false;
  }
  // A family name is added as a value, never parsed, so no text in it acts as pattern syntax.
  FcPattern* pattern = nullptr;
  if (family != nullptr) {
    pattern = FcPatternCreate();
    if (pattern != nullptr) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
  } else {
    pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kDefaultFacePattern));
  }
  if (pattern == nullptr) {
    return false;
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // The pattern is not needed once fontconfig has answered, so it is freed before the checks.
  FcPatternDestroy(pattern);
  if (match == nullptr) {
    return false;
  }
  bool found = false;
  FcChar8* file = nullptr;
  if ((family == nullptr || HasFamily(match, family)) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // The string belongs to the match, so it is copied into the std::string before the match is
    // destroyed.
    out.path = reinterpret_cast<const char*>(file);
    out.index = 0;
    // A match without FC_INDEX leaves the index at 0.
    FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
    found = true;
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace kit
