// Tells the end-to-end scripts where to click, from the programs' own layouts, as "X Y" (the
// middle of the widget). Starts neither program. Usage:
//   click_point command ID                          a creator command's button, box or field
//   click_point strip creator|viewer fashion|face|word INDEX
//   click_point tab creator|viewer INDEX
//   click_point viewer-open | viewer-no-bgm         the viewer's start screen
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/edit_panel.h"
#include "editor/menu_panel.h"
#include "editor/overlay.h"
#include "tests/click_point.h"
#include "viewer/project.h"
#include "viewer/start_screen.h"

namespace {

constexpr frame::HitArea kNoArea{0, 0, 0, 0};

bool IsEmpty(const frame::HitArea& area) { return area.x1 == area.x2; }

// A command id or an index: a plain decimal number.
bool ParseNumber(const char* text, int& number) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || value < 0 || value > INT_MAX) {
    return false;
  }
  number = static_cast<int>(value);
  return true;
}

bool ParseOrigin(const std::string& program, int& origin) {
  if (program == "creator") {
    origin = editor::kOverlayOrigin;
  } else if (program == "viewer") {
    origin = viewer::kOverlayOrigin;
  } else {
    return false;
  }
  return true;
}

bool ParseStrip(const std::string& name, frame::Strip& strip) {
  if (name == "fashion") {
    strip = frame::Strip::Fashion;
  } else if (name == "face") {
    strip = frame::Strip::Face;
  } else if (name == "word") {
    strip = frame::Strip::Word;
  } else {
    return false;
  }
  return true;
}

frame::HitArea CommandArea(int id) {
  const frame::HitArea menu = editor::MenuPanel::AreaOf(id);
  return IsEmpty(menu) ? editor::EditPanel::AreaOf(id) : menu;
}

// The area the arguments name; kNoArea when they name none.
frame::HitArea AreaOf(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  int origin = 0;
  int index = 0;
  frame::Strip strip{};
  if (what == "command" && argc == 3 && ParseNumber(argv[2], index)) {
    return CommandArea(index);
  }
  if (what == "strip" && argc == 5 && ParseOrigin(argv[2], origin) &&
      ParseStrip(argv[3], strip) && ParseNumber(argv[4], index)) {
    return frame::StripBoxArea(origin, strip, index);
  }
  if (what == "tab" && argc == 4 && ParseOrigin(argv[2], origin) && ParseNumber(argv[3], index)) {
    return frame::StageTabArea(origin, index);
  }
  if (what == "viewer-open" && argc == 2) {
    return viewer::kOpenPackageButtonArea;
  }
  if (what == "viewer-no-bgm" && argc == 2) {
    return viewer::kNoBgmBoxArea;
  }
  return kNoArea;
}

}  // namespace

int main(int argc, char** argv) {
  const frame::HitArea area = AreaOf(argc, argv);
  if (IsEmpty(area)) {
    std::fprintf(stderr, "click_point: no widget for these arguments\n");
    return 2;
  }
  const ClickPoint point = MiddleOf(area);
  std::printf("%d %d\n", point.x, point.y);
  return 0;
}
