// The pink page shown until a package is open: the title, "open a package" and the
// no-music box. It keeps no state: it works on the Table's two widgets and the settings.
#pragma once
#include <string>

#include "frame/widget_paint.h"

namespace viewer {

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
