/*
 * Builds the command column's green buttons from one fixed table and turns clicks back into
 * command ids. The buttons vector and kMenuButtons share positions, so hit-testing, enabling and
 * area lookups all pair buttons[i] with kMenuButtons[i]; the constructor must therefore build them
 * in table order. Drawing paints the framed panel, then the separator lines, then every button on
 * top.
 */
#include "editor/menu_panel.h"

#include <iterator>

#include "editor/framed_panel.h"
#include "editor/screen_layout.h"
#include "kit/kit.h"

namespace editor {
namespace {

constexpr int kSeparatorLeft = 8;
constexpr int kSeparatorRight = 216;
// Each pair of adjacent rows draws a two-pixel line between button groups, for example 116 and 117
// between the file buttons and the stage buttons at y 126.
constexpr int kSeparatorRows[] = {116, 117, 192, 193, 302, 303};

struct MenuButton {
  const char* label;
  int x, y, width;
  CommandId id;
  bool enabledAtStart;
};

constexpr MenuButton kMenuButtons[] = {
    {"新規作成", 16, 16, 91, kCommandNew, true},
    {"ｴｸｽﾎﾟｰﾄ", 117, 16, 91, kCommandExport, true},
    {"開く", 16, 50, 91, kCommandOpen, true},
    {"保存", 117, 50, 91, kCommandSave, true},
    {"上書き保存", 117, 84, 91, kCommandOverwrite, false},
    {"ｽﾃｰｼﾞ追加", 16, 126, 91, kCommandAddStage, true},
    {"ｽﾃｰｼﾞ削除", 117, 126, 91, kCommandDeleteStage, false},
    {"ｽﾃｰｼﾞｺﾋﾟｰ", 16, 160, 91, kCommandCopyStage, true},
    {"↑", 117, 160, 40, kCommandStageUp, false},
    {"↓", 168, 160, 40, kCommandStageDown, false},
    {"ﾍﾞｰｽ", 16, 202, 91, kCommandBasePage, true},
    {"ﾌｧｯｼｮﾝ", 117, 202, 91, kCommandFashionPage, true},
    {"表情", 16, 236, 91, kCommandFacePage, true},
    {"ﾜｰﾄﾞ", 117, 236, 91, kCommandWordPage, true},
    {"ｺﾝﾌｨｸﾞ", 16, 312, 91, kCommandConfigPage, true},
    {"ｱﾊﾞｳﾄ", 117, 312, 91, kCommandAboutPage, true},
};

// The config and about tabs are always enabled: SetEnabled does not reach them.
constexpr size_t kSwitchableButtons = std::size(kMenuButtons) - 2;

const frame::WidgetColours& GreenScheme() {
  // A function-local static: it is built on the first call and then shared by every button and by
  // the panel frame.
  static const frame::WidgetColours scheme{
      kit::GetColour(236, 255, 236), kit::GetColour(220, 255, 220),
      kit::GetColour(198, 223, 198), kit::GetColour(0, 172, 0)};
  return scheme;
}

}  // namespace

MenuPanel::MenuPanel() {
  // Reserving once keeps buttons.back() and the indices in step with kMenuButtons while each
  // button gets the shared scheme and its starting state.
  buttons.reserve(std::size(kMenuButtons));
  for (const MenuButton& entry : kMenuButtons) {
    buttons.emplace_back(entry.x, entry.y, entry.width, entry.label, GreenScheme());
    buttons.back().enabled = entry.enabledAtStart ? 1 : 0;
  }
}

CommandId MenuPanel::HitTest() {
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].IsClicked()) {
      // The first clicked button in table order wins, and its index maps straight back to its
      // command.
      return kMenuButtons[i].id;
    }
  }
  return kNoCommand;
}

void MenuPanel::Draw() const {
  const frame::WidgetColours& scheme = GreenScheme();
  DrawFramedPanel(kMenuArea, scheme.fill, scheme.line);
  for (int y : kSeparatorRows) {
    kit::DrawLine(kSeparatorLeft, y, kSeparatorRight, y, scheme.line);
  }
  for (const frame::Button& button : buttons) {
    button.Draw();
  }
}

void MenuPanel::SetEnabled(CommandId id, bool enabled) {
  // The loop stops before the last two entries, so the config and about tabs never change; every
  // matching entry in range is set, not only the first.
  for (size_t i = 0; i < kSwitchableButtons; ++i) {
    if (kMenuButtons[i].id == id) {
      buttons[i].enabled = enabled ? 1 : 0;
    }
  }
}

bool MenuPanel::IsEnabled(CommandId id) const {
  // Unlike SetEnabled, this scans every entry, so the two tabs report their state too.
  for (size_t i = 0; i < std::size(kMenuButtons); ++i) {
    if (kMenuButtons[i].id == id) {
      return buttons[i].enabled == 1;
    }
  }
  return false;
}

frame::HitArea MenuPanel::AreaOf(CommandId id) {
  for (const MenuButton& button : kMenuButtons) {
    if (button.id == id) {
      // The height is the frame's fixed button height: the ↑ button gives {117, 160, 157, 160 +
      // kButtonHeight}.
      return {button.x, button.y, button.x + button.width, button.y + frame::kButtonHeight};
    }
  }
  return {0, 0, 0, 0};
}

}  // namespace editor
