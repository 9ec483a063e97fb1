// The pink page shown until a package is open: the title, "open a package" and the
// no-music box. It keeps no state: it works on the Table's two widgets and the settings.
#pragma once
#include <string>

#include "frame/button.h"
#include "frame/check_box.h"
#include "frame/widget_paint.h"

namespace viewer {

// Where the Table places the start screen's two widgets.
constexpr frame::HitArea kOpenPackageButtonArea{60, 140, 60 + 120, 140 + frame::kButtonHeight};
constexpr frame::HitArea kNoBgmBoxArea{240, 140, 240 + frame::kCheckBoxSize,
                                       140 + frame::kCheckBoxSize};

class Table;

struct StartScreen {
  // The button's click opens the package dialog (and loads the choice); otherwise the check
  // box's click sets noBgmOnOpen.
  static void Update(Table& table);
  static void Draw(const Table& table);
};

// Both widgets' colours: pink shades and the page's purple ink.
frame::WidgetColours StartScreenColours();

// The Open dialog for a package. True with the chosen path; false when cancelled.
bool ChoosePackageFile(std::string& path);

}  // namespace viewer
