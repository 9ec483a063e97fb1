// The viewer on the real kit, headless, at its window size: its fonts, its settings record
// (no file), the archive layer as its start-up sets it, the boxes it shows recorded, and
// frames run in the main loop's order.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "frame/program_traits.h"
#include "tests/click_point.h"
#include "tests/screen_fixture.h"
#include "tests/temp_folder.h"
#include "tests/viewer/package_builder.h"
#include "viewer/project.h"
#include "viewer/table.h"

namespace viewer_test {

// Part colours far apart, so that a pixel tells which part shows there.
constexpr Rgb kSky{100, 150, 250};
constexpr Rgb kSkin{250, 200, 150};
constexpr Rgb kSmile{250, 50, 50};
constexpr Rgb kHat{50, 200, 50};
constexpr Rgb kBubble{250, 250, 50};

inline kit::Colour Of(Rgb rgb) { return kit::GetColour(rgb.red, rgb.green, rgb.blue); }

// Where the user points at the open package's overlay.
inline ClickPoint StripBox(frame::Strip strip, int index) {
  return StripBoxPoint(viewer::kOverlayOrigin, strip, index);
}
inline ClickPoint StageTab(int index) { return StageTabPoint(viewer::kOverlayOrigin, index); }

// The viewer's program with a settings record that touches no file.
const frame::ProgramTraits& ViewerTestProgram();

// The texts of the "ERROR" boxes shown since the test began.
std::vector<std::string>& Boxes();

// The read-error box's text for a path.
std::string ReadErrorText(const std::string& path);

class ViewerTest : public HeadlessKitTest<TempFolderTest> {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  void SetUp() override;
  void TearDown() override;

  // A package "doll" in the test's folder.
  PackageBuilder Package() { return PackageBuilder(Path("doll")); }

  // One frame as the main loop runs it: pump, clear, update, draw.
  void Frame();
  // The pointer moves to (x, y), then one frame runs.
  void MoveTo(int x, int y);
  void MoveTo(ClickPoint point) { MoveTo(point.x, point.y); }
  // Press and release over (x, y), a frame each: the click acts in the second.
  void Click(int x, int y);
  void Click(ClickPoint point) { Click(point.x, point.y); }
  void TapF1();

  // Writes the back buffer as a BMP when SORVANE_SHOTS names a folder.
  static void Shot(const std::string& name);

  viewer::Table& table() { return *table_; }

 private:
  std::unique_ptr<viewer::Table> table_;
};

}  // namespace viewer_test
