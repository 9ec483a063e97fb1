// The blue strip under the canvas: one page of widgets at a time, chosen by the command
// column's tabs. It reports the command of the widget used in this frame and draws the
// page; the Table runs the commands and sets the widgets' enabled flags and name texts.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "editor/command_id.h"
#include "editor/edit_mode.h"
#include "editor/edit_panel_layout.h"
#include "frame/input_state.h"
#include "package/item_list.h"
#include "frame/button.h"
#include "frame/check_box.h"
#include "frame/text_field.h"

namespace editor {

class EditPanel {
 public:
  // Needs the kit running and AppState's fonts; the config boxes start from the settings.
  EditPanel();
  ~EditPanel();
  EditPanel(const EditPanel&) = delete;
  EditPanel& operator=(const EditPanel&) = delete;

  void CreateFonts();
  // The command of the widget used on the page shown in this frame, or kNoCommand. A name
  // field keeps an edit only while its page is shown.
  CommandId HitTest();
  void Draw() const;

  std::string GetFashionName() const { return GetItemName(package::kFashionKind); }
  std::string GetFaceName() const { return GetItemName(package::kFaceKind); }
  std::string GetWordName() const { return GetItemName(package::kWordKind); }
  std::string GetItemName(package::ItemKind kind) const { return NameField(kind).GetText(); }
  // The checked state of the snap, confirmation or colour box of `id`; false for any other id.
  bool IsChecked(CommandId id) const;
  // The enabled flag of the button of `id`, or for a rename id of its name field; nothing, or
  // false, for any other id.
  void SetEnabled(CommandId id, bool enabled);
  bool IsEnabled(CommandId id) const;
  frame::TextField& NameField(package::ItemKind kind) { return items_[kind].nameField; }
  const frame::TextField& NameField(package::ItemKind kind) const { return items_[kind].nameField; }
  // Ends the edits of the name fields that are not on page `kept`, renaming nothing;
  // kModeNone ends them all.
  void DropNameEdits(EditMode kept = kModeNone);
  // Whether a name field is being edited with a text other than the name it shows.
  bool HoldsChangedNameEdit() const;
  // Where the widget that runs `id` takes its clicks (a rename id: its name field); an empty
  // area for an id no widget runs.
  static frame::HitArea AreaOf(CommandId id);

  int titleFont;
  int textFont;
  EditMode mode = kModeNone;  // the Table sets it when a tab command runs

 private:
  template <class Widget>
  struct Command {
    Widget* widget;
    CommandId id;
  };
  // One page of widgets in the order of hit-testing and drawing, the name field last.
  struct Page {
    EditMode mode;
    const char* title;
    std::vector<Command<frame::Button>> buttons;
    std::vector<Command<frame::CheckBox>> boxes;
    frame::TextField* nameField;
    CommandId renameId;
  };
  // An item page's widgets: its add buttons, then those of kPartButtons.
  struct ItemPageWidgets {
    std::vector<frame::Button> buttons;
    frame::TextField nameField;
  };

  static ItemPageWidgets MakeItemPage(const ItemPageLayout& layout);
  const Page* PageShown() const;
  frame::Button* ButtonOf(CommandId id) const;
  CommandId HitTestConfig();
  void DrawItemPage(const Page& page) const;
  void DrawConfigPage() const;
  void DrawAboutPage() const;

  std::vector<frame::Button> baseButtons_;
  std::vector<frame::CheckBox> baseBoxes_;
  std::array<ItemPageWidgets, package::kItemKindCount> items_;  // by ItemKind
  std::vector<frame::CheckBox> configBoxWidgets_;
  std::vector<Page> pages_;
  std::vector<Command<frame::CheckBox>> configBoxes_;
};

}  // namespace editor
