/*
 * Builds the blue edit panel's widgets from the layout tables, then Page records that hold
 * pointers into those widget vectors, each paired with the command it runs. Every frame HitTest
 * drops the edits of hidden name fields, then asks the shown page's widgets in order and returns
 * the first command used; the config page is handled apart because its boxes form a colour radio
 * group. Draw picks the same page by mode. IsChecked, SetEnabled, IsEnabled and AreaOf find
 * widgets by command id, so the Table never touches the widgets directly.
 */
#include "editor/edit_panel.h"

#include <algorithm>
#include <iterator>

#include "editor/creator_program.h"
#include "editor/edit_panel_layout.h"
#include "editor/framed_panel.h"
#include "frame/app_state.h"
#include "kit/kit.h"
#include "package/creator_settings.h"
#include "package/record_fields.h"
#include "package/settings_version.h"

namespace editor {
namespace {

constexpr int kTitleFontSize = 16;
constexpr int kTextFontSize = 12;
constexpr int kTitleX = 240;
constexpr int kTitleY = 616;
// Two neighbouring x values give one separator two pixels wide.
constexpr int kSeparatorXs[] = {458, 459};
constexpr int kSeparatorTop = 608;
constexpr int kSeparatorBottom = 760;

// The config page's group box around the frame colours, its top edge cut by the caption.
constexpr frame::HitArea kColourGroup{240, 690, 440, 726};
// This box spans y 680 to 700, across the group's top edge at y 690, so filling it erases that
// stretch of frame behind the caption.
constexpr frame::HitArea kColourCaptionBack{256, 680, 366, 700};
constexpr int kColourCaptionX = 260;
constexpr int kColourCaptionY = 686;
constexpr const char* kColourCaption = "ｵﾌﾞｼﾞｪｸﾄ選択枠ｶﾗｰ";

constexpr int kVersionY = 636;
constexpr int kRightsY = 680;
constexpr const char* kRightsNotice = "Copyright (C) Sorvane authors. All rights reserved.";

// The frame colours the radio boxes stand for.
constexpr int32_t kRedFrame = package::kFrameColourRed;
constexpr int32_t kBlackFrame = package::kFrameColourBlack;
constexpr int32_t kWhiteFrame = package::kFrameColourWhite;

// Built once, on the first call, and shared by every widget the panel makes.
const frame::WidgetColours& BlueScheme() {
  static const frame::WidgetColours scheme{
      kit::GetColour(236, 236, 255), kit::GetColour(220, 220, 255),
      kit::GetColour(188, 188, 223), kit::GetColour(0, 0, 172)};
  return scheme;
}

frame::Button MakeButton(const ButtonPlace& place) {
  frame::Button button(place.x, place.y, place.width, place.label, BlueScheme());
  button.enabled = place.enabledAtStart ? 1 : 0;
  return button;
}

// All three item pages' name fields share one place; only one page is drawn at a time, so they
// never overlap on screen.
frame::TextField MakeNameField() {
  return frame::TextField(kNameFieldPlace.x, kNameFieldPlace.y, kNameFieldPlace.width, BlueScheme());
}

// The config boxes start from the settings; white stands for any colour not red or black.
bool CheckedAtStart(CommandId id) {
  const package::CreatorSettings& settings = Settings();
  switch (id) {
    case kCommandConfirmOverwrite:
      // Only exactly 1 checks a confirmation box; 0 or any other stored value leaves it unchecked.
      return settings.confirmOverwrite == 1;
    case kCommandConfirmDelete:
      return settings.confirmDelete == 1;
    case kCommandRedFrame:
      return settings.frameColour == kRedFrame;
    case kCommandWhiteFrame:
      // For example, a stored frameColour of 7 is neither red nor black, so the white box starts
      // checked.
      return settings.frameColour != kRedFrame && settings.frameColour != kBlackFrame;
    case kCommandBlackFrame:
      return settings.frameColour == kBlackFrame;
    default:
      return false;
  }
}

frame::CheckBox MakeBox(const BoxPlace& place) {
  frame::CheckBox box;
  // Boxes are always enabled; SetEnabled reaches only buttons and name fields.
  box.enabled = 1;
  box.checked = CheckedAtStart(place.id) ? 1 : 0;
  box.x = place.x;
  box.y = place.y;
  box.label = place.label;
  box.colours = BlueScheme();
  return box;
}

ButtonPlace PartButton(const ItemPageLayout& page, const PartButtonPlace& place) {
  // The id is read through a member pointer into the page's ItemCommands, and part buttons start
  // disabled until the Table's rules enable them.
  return {page.ids.*place.id, place.x, place.y, place.width, place.label, false};
}

template <class Widget, class Places, class Make>
std::vector<Widget> MakeAll(const Places& places, Make make) {
  // Widgets keep the order of their places, which lets the constructor pair widget i with place
  // i's id.
  std::vector<Widget> widgets;
  for (const auto& place : places) {
    widgets.push_back(make(place));
  }
  return widgets;
}

// Calls f(place) for every button place of every page, the item pages' own included.
template <class F>
void ForEachButtonPlace(F f) {
  for (const ButtonPlace& place : kBaseButtons) {
    f(place);
  }
  // Add buttons, then part buttons, in the same order MakeItemPage builds them, so AreaOf and the
  // widgets agree.
  for (const ItemPageLayout& page : kItemPages) {
    for (size_t i = 0; i < page.addCount; ++i) {
      f(page.adds[i]);
    }
    for (const PartButtonPlace& place : kPartButtons) {
      f(PartButton(page, place));
    }
  }
}

constexpr CommandId kColourIds[] = {kCommandRedFrame, kCommandWhiteFrame, kCommandBlackFrame};

bool IsColourBox(CommandId id) {
  return std::find(std::begin(kColourIds), std::end(kColourIds), id) != std::end(kColourIds);
}

}  // namespace

// items_ must hold the fashion, face and word pages at the indices of their ItemKind, because the
// loop below and NameField index items_ by kind.
EditPanel::EditPanel()
    : baseButtons_(MakeAll<frame::Button>(kBaseButtons, MakeButton)),
      baseBoxes_(MakeAll<frame::CheckBox>(kBaseBoxes, MakeBox)),
      items_{MakeItemPage(kItemPages[package::kFashionKind]), MakeItemPage(kItemPages[package::kFaceKind]),
             MakeItemPage(kItemPages[package::kWordKind])},
      configBoxWidgets_(MakeAll<frame::CheckBox>(kConfigBoxes, MakeBox)) {
  CreateFonts();
  // The pages point into the widgets built above, which stay where they are from here on.
  Page base{kModeBase, "ﾍﾞｰｽ", {}, {}, nullptr, kNoCommand};
  for (size_t i = 0; i < baseButtons_.size(); ++i) {
    base.buttons.push_back({&baseButtons_[i], kBaseButtons[i].id});
  }
  for (size_t i = 0; i < baseBoxes_.size(); ++i) {
    base.boxes.push_back({&baseBoxes_[i], kBaseBoxes[i].id});
  }
  pages_.push_back(std::move(base));
  for (size_t kind = 0; kind < items_.size(); ++kind) {
    const ItemPageLayout& layout = kItemPages[kind];
    ItemPageWidgets& widgets = items_[kind];
    Page page{layout.mode, layout.title, {}, {}, &widgets.nameField, layout.ids.rename};
    for (size_t i = 0; i < layout.addCount; ++i) {
      page.buttons.push_back({&widgets.buttons[i], layout.adds[i].id});
    }
    for (size_t i = 0; i < std::size(kPartButtons); ++i) {
      // Part buttons follow the add buttons: with addCount 3, part button i sits at buttons[3 +
      // i].
      page.buttons.push_back({&widgets.buttons[layout.addCount + i], layout.ids.*kPartButtons[i].id});
    }
    pages_.push_back(std::move(page));
  }
  // The config boxes get no Page, so PageShown finds nothing for kModeConfig and both HitTest and
  // Draw treat that mode separately.
  for (size_t i = 0; i < configBoxWidgets_.size(); ++i) {
    configBoxes_.push_back({&configBoxWidgets_[i], kConfigBoxes[i].id});
  }
}

EditPanel::ItemPageWidgets EditPanel::MakeItemPage(const ItemPageLayout& layout) {
  std::vector<frame::Button> buttons;
  for (size_t i = 0; i < layout.addCount; ++i) {
    buttons.push_back(MakeButton(layout.adds[i]));
  }
  for (const PartButtonPlace& place : kPartButtons) {
    buttons.push_back(MakeButton(PartButton(layout, place)));
  }
  return {std::move(buttons), MakeNameField()};
}

EditPanel::~EditPanel() {
  kit::DeleteFont(titleFont);
  kit::DeleteFont(textFont);
}

void EditPanel::CreateFonts() {
  titleFont = frame::CreateMeiryoFont(kTitleFontSize);
  textFont = frame::CreateMeiryoFont(kTextFontSize);
}

// Returns nullptr for kModeNone, kModeConfig and kModeAbout, which have no Page.
const EditPanel::Page* EditPanel::PageShown() const {
  for (const Page& page : pages_) {
    if (page.mode == mode) {
      return &page;
    }
  }
  return nullptr;
}

CommandId EditPanel::HitTest() {
  DropNameEdits(mode);  // keys typed on another page must not reach a hidden field's edit
  // Config comes first because no Page record exists for it.
  if (mode == kModeConfig) {
    return HitTestConfig();
  }
  const Page* page = PageShown();
  if (page == nullptr) {
    return kNoCommand;
  }
  // The first widget reporting a click wins: buttons, then boxes, then the name field. After a
  // button click the field's Update is not called this frame.
  for (const Command<frame::Button>& command : page->buttons) {
    if (command.widget->IsClicked()) {
      return command.id;
    }
  }
  for (const Command<frame::CheckBox>& command : page->boxes) {
    if (command.widget->IsClicked()) {
      return command.id;
    }
  }
  // A true from the field's Update becomes the page's rename command.
  if (page->nameField != nullptr && page->nameField->Update()) {
    return page->renameId;
  }
  return kNoCommand;
}

void EditPanel::DropNameEdits(EditMode kept) {
  for (const Page& page : pages_) {
    // kModeNone matches no page, so every field's edit is dropped.
    if (page.nameField != nullptr && page.mode != kept) {
      page.nameField->DropEdit();
    }
  }
}

bool EditPanel::HoldsChangedNameEdit() const {
  // All item pages are checked, not just the one shown.
  for (const ItemPageWidgets& page : items_) {
    if (page.nameField.HoldsChangedEdit()) {
      return true;
    }
  }
  return false;
}

// Every box is asked in every frame; a colour box, once clicked, is the only one checked.
CommandId EditPanel::HitTestConfig() {
  Command<frame::CheckBox> clicked{nullptr, kNoCommand};
  for (const Command<frame::CheckBox>& command : configBoxes_) {
    if (command.widget->IsClicked()) {
      // If several boxes report a click, the last one in kConfigBoxes order is returned.
      clicked = command;
    }
  }
  // kNoCommand and the confirmation ids are not colour ids, so those boxes keep whatever state
  // their click left.
  if (IsColourBox(clicked.id)) {
    for (const Command<frame::CheckBox>& command : configBoxes_) {
      if (IsColourBox(command.id)) {
        // With red clicked, red becomes 1 and white and black 0, even if the click had just
        // unchecked red, so the group always keeps one box checked.
        command.widget->checked = command.id == clicked.id ? 1 : 0;
      }
    }
  }
  return clicked.id;
}

// The base page's snap boxes and the config page's boxes are all the panel has.
bool EditPanel::IsChecked(CommandId id) const {
  // front() is the base page, pushed first by the constructor; its boxes are searched before the
  // config boxes.
  for (const auto* boxes : {&pages_.front().boxes, &configBoxes_}) {
    for (const Command<frame::CheckBox>& command : *boxes) {
      if (command.id == id) {
        return command.widget->checked == 1;
      }
    }
  }
  return false;
}

// Searches every page, not only the shown one, and returns the first match.
frame::Button* EditPanel::ButtonOf(CommandId id) const {
  for (const Page& page : pages_) {
    for (const Command<frame::Button>& command : page.buttons) {
      if (command.id == id) {
        return command.widget;
      }
    }
  }
  return nullptr;
}

void EditPanel::SetEnabled(CommandId id, bool enabled) {
  // A rename id matches no button and falls through to the name field whose renameId it is.
  if (frame::Button* button = ButtonOf(id)) {
    button->enabled = enabled ? 1 : 0;
  }
  for (const Page& page : pages_) {
    if (page.nameField != nullptr && page.renameId == id) {
      page.nameField->enabled = enabled ? 1 : 0;
    }
  }
}

bool EditPanel::IsEnabled(CommandId id) const {
  if (const frame::Button* button = ButtonOf(id)) {
    return button->enabled == 1;
  }
  for (const Page& page : pages_) {
    if (page.nameField != nullptr && page.renameId == id) {
      return page.nameField->enabled == 1;
    }
  }
  return false;
}

frame::HitArea EditPanel::AreaOf(CommandId id) {
  // The area is computed from the layout tables, not from widgets; each later match overwrites an
  // earlier one, and an unknown id leaves all zeros.
  frame::HitArea area{0, 0, 0, 0};
  ForEachButtonPlace([&](const ButtonPlace& place) {
    if (place.id == id) {
      // For example, a button placed at x 240, y 620 with width 100 takes clicks in {240, 620,
      // 340, 620 + kButtonHeight}.
      area = {place.x, place.y, place.x + place.width, place.y + frame::kButtonHeight};
    }
  });
  auto findBox = [&](const auto& places) {
    for (const BoxPlace& place : places) {
      if (place.id == id) {
        area = {place.x, place.y, place.x + frame::kCheckBoxSize, place.y + frame::kCheckBoxSize};
      }
    }
  };
  findBox(kBaseBoxes);
  findBox(kConfigBoxes);
  for (const ItemPageLayout& page : kItemPages) {
    if (page.ids.rename == id) {
      const FieldPlace& field = kNameFieldPlace;
      // Every item page shares kNameFieldPlace, so each page's rename id gets the same area.
      area = {field.x, field.y, field.x + field.width, field.y + frame::kTextFieldHeight};
    }
  }
  return area;
}

void EditPanel::Draw() const {
  const frame::WidgetColours& scheme = BlueScheme();
  DrawFramedPanel(kEditPanelArea, scheme.fill, scheme.line);
  if (const Page* page = PageShown()) {
    DrawItemPage(*page);
  } else if (mode == kModeConfig) {
    DrawConfigPage();
  } else if (mode == kModeAbout) {
    DrawAboutPage();
  }
}

void EditPanel::DrawItemPage(const Page& page) const {
  const kit::Colour blue = BlueScheme().line;
  // The separator is drawn on the base and item pages only; the config and about pages skip it.
  for (int x : kSeparatorXs) {
    kit::DrawLine(x, kSeparatorTop, x, kSeparatorBottom, blue);
  }
  kit::DrawString(titleFont, kTitleX, kTitleY, page.title, blue);
  for (const Command<frame::Button>& command : page.buttons) {
    command.widget->Draw();
  }
  for (const Command<frame::CheckBox>& command : page.boxes) {
    command.widget->Draw();
  }
  if (page.nameField != nullptr) {
    page.nameField->Draw();
  }
}

void EditPanel::DrawConfigPage() const {
  const frame::WidgetColours& scheme = BlueScheme();
  kit::DrawString(titleFont, kTitleX, kTitleY, "ｺﾝﾌｨｸﾞ", scheme.line);
  const frame::HitArea& group = kColourGroup;
  frame::DrawInsetFrames(group.x1, group.y1, group.x2, group.y2, 0, 1, scheme.line);
  const frame::HitArea& back = kColourCaptionBack;
  // Drawn after the group frame so it covers the top edge behind the caption; reversing the order
  // would leave the line through the text.
  kit::DrawBox(back.x1, back.y1, back.x2, back.y2, scheme.fill, true);
  kit::DrawString(textFont, kColourCaptionX, kColourCaptionY, kColourCaption, scheme.line);
  for (const Command<frame::CheckBox>& command : configBoxes_) {
    command.widget->Draw();
  }
}

void EditPanel::DrawAboutPage() const {
  const kit::Colour blue = BlueScheme().line;
  // Shows the creator's title, the settings version string, and the rights notice below them.
  kit::DrawString(titleFont, kTitleX, kTitleY, kCreatorTitle, blue);
  kit::DrawString(titleFont, kTitleX, kVersionY, package::kSettingsVersion, blue);
  kit::DrawString(textFont, kTitleX, kRightsY, kRightsNotice, blue);
}

}  // namespace editor
