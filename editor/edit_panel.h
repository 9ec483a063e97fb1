// The blue strip under the canvas: one page of widgets at a time, chosen by the command
// column's tabs. It reports the command of the widget used in this frame and draws the
// page; the Table runs the commands and sets the widgets' enabled flags and name texts.
#pragma once
#include <string>
#include <vector>

#include "editor/command_id.h"
#include "editor/edit_mode.h"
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

  std::string GetFashionName() const { return fashionNameField.GetText(); }
  std::string GetFaceName() const { return faceNameField.GetText(); }
  std::string GetWordName() const { return wordNameField.GetText(); }
  // The checked state of the snap, confirmation or colour box of `id`; false for any other id.
  bool IsChecked(CommandId id) const;
  // Ends the edits of the name fields that are not on page `kept`, renaming nothing;
  // kModeNone ends them all.
  void DropNameEdits(EditMode kept = kModeNone);
  // Where the widget that runs `id` lies (a rename: its name field's click area), whichever
  // page is shown; an empty area for an id no widget runs.
  static frame::HitArea AreaOf(CommandId id);

  int titleFont;
  int textFont;
  EditMode mode = kModeNone;  // the Table sets it when a tab command runs

  frame::Button loadFigureButton;
  frame::Button loadBackgroundButton;
  frame::Button loadBgmButton;
  frame::Button playBgmButton;
  frame::Button stopBgmButton;
  frame::Button deleteBgmButton;
  frame::CheckBox fashionSnapBox;
  frame::CheckBox faceSnapBox;
  std::vector<frame::Button> addFashionButtons;  // by FashionCategory
  frame::Button fashionToggleButton;
  frame::Button fashionPrevButton;
  frame::Button fashionNextButton;
  frame::Button fashionDeleteButton;
  frame::TextField fashionNameField;
  frame::Button addFaceButton;
  frame::Button faceToggleButton;
  frame::Button facePrevButton;
  frame::Button faceNextButton;
  frame::Button faceDeleteButton;
  frame::TextField faceNameField;
  frame::Button addWordButton;
  frame::Button wordToggleButton;
  frame::Button wordPrevButton;
  frame::Button wordNextButton;
  frame::Button wordDeleteButton;
  frame::TextField wordNameField;
  frame::CheckBox confirmOverwriteBox;
  frame::CheckBox confirmDeleteBox;
  frame::CheckBox redFrameBox;
  frame::CheckBox whiteFrameBox;
  frame::CheckBox blackFrameBox;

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

  const Page* PageShown() const;
  CommandId HitTestConfig();
  void DrawItemPage(const Page& page) const;
  void DrawConfigPage() const;
  void DrawAboutPage() const;

  std::vector<Page> pages_;
  std::vector<Command<frame::CheckBox>> configBoxes_;
};

}  // namespace editor
