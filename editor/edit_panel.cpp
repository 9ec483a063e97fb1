#include "editor/edit_panel.h"

#include <algorithm>
#include <iterator>

#include "editor/creator_program.h"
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
constexpr int kSeparatorXs[] = {458, 459};
constexpr int kSeparatorTop = 608;
constexpr int kSeparatorBottom = 760;

// The config page's group box around the frame colours, its top edge cut by the caption.
constexpr frame::HitArea kColourGroup{240, 690, 440, 726};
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

const frame::WidgetColours& BlueScheme() {
  static const frame::WidgetColours scheme{
      kit::GetColour(236, 236, 255), kit::GetColour(220, 220, 255),
      kit::GetColour(188, 188, 223), kit::GetColour(0, 0, 172)};
  return scheme;
}

// The item pages' name fields, label included.
constexpr int kNameFieldX = 624;
constexpr int kNameFieldY = 640;
constexpr int kNameFieldWidth = 320;

// Where the pages' widgets lie, by the command each runs: the constructor places them and
// AreaOf answers from here.
enum class Kind { Button, Box, NameField };
struct Place {
  CommandId id;
  Kind kind;
  int x, y, width;
};
constexpr Place kPlaces[] = {
    {kCommandLoadFigure, Kind::Button, 240, 640, 100},
    {kCommandLoadBackground, Kind::Button, 350, 640, 100},
    {kCommandLoadBgm, Kind::Button, 240, 674, 100},
    {kCommandPlayBgm, Kind::Button, 468, 640, 100},
    {kCommandStopBgm, Kind::Button, 468, 674, 100},
    {kCommandDeleteBgm, Kind::Button, 468, 708, 100},
    {kCommandFashionSnap, Kind::Box, 578, 640, frame::kCheckBoxSize},
    {kCommandFaceSnap, Kind::Box, 578, 660, frame::kCheckBoxSize},
    {kCommandAddFashion + package::kCategoryHead, Kind::Button, 240, 640, 100},
    {kCommandAddFashion + package::kCategoryTops, Kind::Button, 240, 674, 100},
    {kCommandAddFashion + package::kCategoryBottoms, Kind::Button, 240, 708, 100},
    {kCommandAddFashion + package::kCategoryLegs, Kind::Button, 350, 640, 100},
    {kCommandAddFashion + package::kCategoryAccessory, Kind::Button, 350, 674, 100},
    {kCommandAddFashion + package::kCategoryItem, Kind::Button, 350, 708, 100},
    {kCommandAddFace, Kind::Button, 240, 640, 100},
    {kCommandAddWord, Kind::Button, 240, 640, 100},
    {kCommandConfirmOverwrite, Kind::Box, 240, 640, frame::kCheckBoxSize},
    {kCommandConfirmDelete, Kind::Box, 240, 660, frame::kCheckBoxSize},
    {kCommandRedFrame, Kind::Box, 252, 704, frame::kCheckBoxSize},
    {kCommandWhiteFrame, Kind::Box, 294, 704, frame::kCheckBoxSize},
    {kCommandBlackFrame, Kind::Box, 336, 704, frame::kCheckBoxSize},
};
// The three item pages place their selection's widgets alike.
struct ItemPlace {
  CommandId ItemCommands::*command;
  Kind kind;
  int x, y, width;
};
constexpr ItemPlace kItemPlaces[] = {
    {&ItemCommands::toggle, Kind::Button, 468, 640, 100},
    {&ItemCommands::prev, Kind::Button, 468, 674, 45},
    {&ItemCommands::next, Kind::Button, 523, 674, 45},
    {&ItemCommands::remove, Kind::Button, 468, 708, 100},
    {&ItemCommands::rename, Kind::NameField, kNameFieldX, kNameFieldY, kNameFieldWidth},
};

// The place of the widget that runs `id`; its id is kNoCommand when no widget does.
Place PlaceOf(CommandId id) {
  for (const Place& place : kPlaces) {
    if (place.id == id) {
      return place;
    }
  }
  for (const ItemCommands* commands : {&kFashionCommands, &kFaceCommands, &kWordCommands}) {
    for (const ItemPlace& place : kItemPlaces) {
      if (commands->*place.command == id) {
        return {id, place.kind, place.x, place.y, place.width};
      }
    }
  }
  return {kNoCommand, Kind::Button, 0, 0, 0};
}

int HeightOf(Kind kind) {
  switch (kind) {
    case Kind::Button:
      return frame::kButtonHeight;
    case Kind::Box:
      return frame::kCheckBoxSize;
    case Kind::NameField:
      return frame::kTextFieldHeight;
  }
  return 0;
}

frame::Button MakeButton(CommandId id, const char* label, bool enabled) {
  const Place place = PlaceOf(id);
  frame::Button button(place.x, place.y, place.width, label, BlueScheme());
  button.enabled = enabled ? 1 : 0;
  return button;
}

frame::TextField MakeNameField() {
  return frame::TextField(kNameFieldX, kNameFieldY, kNameFieldWidth, BlueScheme());
}

frame::CheckBox MakeBox(CommandId id, const char* label, bool checked) {
  const Place place = PlaceOf(id);
  frame::CheckBox box;
  box.enabled = 1;
  box.checked = checked ? 1 : 0;
  box.x = place.x;
  box.y = place.y;
  box.label = label;
  box.colours = BlueScheme();
  return box;
}

std::vector<frame::Button> MakeAddFashionButtons() {
  static constexpr const char* kLabels[package::kFashionCategoryCount] = {
      "ﾍｯﾄﾞ追加", "ﾄｯﾌﾟｽ追加", "ﾎﾞﾄﾑｽ追加", "ﾚｯｸﾞ追加", "ｱｸｾｻﾘｰ追加", "ｱｲﾃﾑ追加"};
  std::vector<frame::Button> buttons;
  for (int category = 0; category < package::kFashionCategoryCount; ++category) {
    buttons.push_back(MakeButton(kCommandAddFashion + category, kLabels[category], true));
  }
  return buttons;
}

}  // namespace

EditPanel::EditPanel()
    : loadFigureButton(MakeButton(kCommandLoadFigure, "ﾌｨｷﾞｭｱ読込", true)),
      loadBackgroundButton(MakeButton(kCommandLoadBackground, "背景読込", true)),
      loadBgmButton(MakeButton(kCommandLoadBgm, "BGM読込", true)),
      playBgmButton(MakeButton(kCommandPlayBgm, "BGM再生", false)),
      stopBgmButton(MakeButton(kCommandStopBgm, "BGM停止", false)),
      deleteBgmButton(MakeButton(kCommandDeleteBgm, "BGM削除", false)),
      fashionSnapBox(MakeBox(kCommandFashionSnap, "ﾌｧｯｼｮﾝ吸着", false)),
      faceSnapBox(MakeBox(kCommandFaceSnap, "表情吸着", false)),
      addFashionButtons(MakeAddFashionButtons()),
      fashionToggleButton(MakeButton(kFashionCommands.toggle, "表示切替", false)),
      fashionPrevButton(MakeButton(kFashionCommands.prev, "←", false)),
      fashionNextButton(MakeButton(kFashionCommands.next, "→", false)),
      fashionDeleteButton(MakeButton(kFashionCommands.remove, "削除", false)),
      fashionNameField(MakeNameField()),
      addFaceButton(MakeButton(kCommandAddFace, "表情追加", true)),
      faceToggleButton(MakeButton(kFaceCommands.toggle, "表示切替", false)),
      facePrevButton(MakeButton(kFaceCommands.prev, "←", false)),
      faceNextButton(MakeButton(kFaceCommands.next, "→", false)),
      faceDeleteButton(MakeButton(kFaceCommands.remove, "削除", false)),
      faceNameField(MakeNameField()),
      addWordButton(MakeButton(kCommandAddWord, "ﾜｰﾄﾞ追加", true)),
      wordToggleButton(MakeButton(kWordCommands.toggle, "表示切替", false)),
      wordPrevButton(MakeButton(kWordCommands.prev, "←", false)),
      wordNextButton(MakeButton(kWordCommands.next, "→", false)),
      wordDeleteButton(MakeButton(kWordCommands.remove, "削除", false)),
      wordNameField(MakeNameField()),
      confirmOverwriteBox(MakeBox(kCommandConfirmOverwrite, "上書き保存時に確認する",
                                  Settings().confirmOverwrite == 1)),
      confirmDeleteBox(MakeBox(kCommandConfirmDelete, "ｵﾌﾞｼﾞｪｸﾄ削除時に確認する",
                               Settings().confirmDelete == 1)),
      redFrameBox(MakeBox(kCommandRedFrame, "赤", Settings().frameColour == kRedFrame)),
      whiteFrameBox(MakeBox(kCommandWhiteFrame, "白",
                            Settings().frameColour != kRedFrame &&
                                Settings().frameColour != kBlackFrame)),
      blackFrameBox(MakeBox(kCommandBlackFrame, "黒", Settings().frameColour == kBlackFrame)) {
  CreateFonts();
  std::vector<Command<frame::Button>> fashionButtons;
  for (int category = 0; category < package::kFashionCategoryCount; ++category) {
    fashionButtons.push_back({&addFashionButtons[category], kCommandAddFashion + category});
  }
  const ItemCommands& fashion = kFashionCommands;
  fashionButtons.insert(fashionButtons.end(), {{&fashionToggleButton, fashion.toggle},
                                               {&fashionPrevButton, fashion.prev},
                                               {&fashionNextButton, fashion.next},
                                               {&fashionDeleteButton, fashion.remove}});
  const ItemCommands& face = kFaceCommands;
  const ItemCommands& word = kWordCommands;
  pages_ = {
      {kModeBase,
       "ﾍﾞｰｽ",
       {{&loadFigureButton, kCommandLoadFigure},
        {&loadBackgroundButton, kCommandLoadBackground},
        {&loadBgmButton, kCommandLoadBgm},
        {&playBgmButton, kCommandPlayBgm},
        {&stopBgmButton, kCommandStopBgm},
        {&deleteBgmButton, kCommandDeleteBgm}},
       {{&fashionSnapBox, kCommandFashionSnap}, {&faceSnapBox, kCommandFaceSnap}},
       nullptr,
       kNoCommand},
      {kModeFashion, "ﾌｧｯｼｮﾝ", fashionButtons, {}, &fashionNameField, fashion.rename},
      {kModeFace,
       "表情",
       {{&addFaceButton, kCommandAddFace},
        {&faceToggleButton, face.toggle},
        {&facePrevButton, face.prev},
        {&faceNextButton, face.next},
        {&faceDeleteButton, face.remove}},
       {},
       &faceNameField,
       face.rename},
      {kModeWord,
       "ﾜｰﾄﾞ",
       {{&addWordButton, kCommandAddWord},
        {&wordToggleButton, word.toggle},
        {&wordPrevButton, word.prev},
        {&wordNextButton, word.next},
        {&wordDeleteButton, word.remove}},
       {},
       &wordNameField,
       word.rename},
  };
  configBoxes_ = {{&confirmOverwriteBox, kCommandConfirmOverwrite},
                  {&confirmDeleteBox, kCommandConfirmDelete},
                  {&redFrameBox, kCommandRedFrame},
                  {&whiteFrameBox, kCommandWhiteFrame},
                  {&blackFrameBox, kCommandBlackFrame}};
}

frame::HitArea EditPanel::AreaOf(CommandId id) {
  const Place place = PlaceOf(id);
  if (place.id == kNoCommand) {
    return {0, 0, 0, 0};
  }
  return {place.x, place.y, place.x + place.width, place.y + HeightOf(place.kind)};
}

EditPanel::~EditPanel() {
  kit::DeleteFont(titleFont);
  kit::DeleteFont(textFont);
}

void EditPanel::CreateFonts() {
  titleFont = frame::CreateMeiryoFont(kTitleFontSize);
  textFont = frame::CreateMeiryoFont(kTextFontSize);
}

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
  if (mode == kModeConfig) {
    return HitTestConfig();
  }
  const Page* page = PageShown();
  if (page == nullptr) {
    return kNoCommand;
  }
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
  if (page->nameField != nullptr && page->nameField->Update()) {
    return page->renameId;
  }
  return kNoCommand;
}

void EditPanel::DropNameEdits(EditMode kept) {
  for (const Page& page : pages_) {
    if (page.nameField != nullptr && page.mode != kept) {
      page.nameField->DropEdit();
    }
  }
}

// Every box is asked in every frame; a colour box, once clicked, is the only one checked.
CommandId EditPanel::HitTestConfig() {
  Command<frame::CheckBox> clicked{nullptr, kNoCommand};
  for (const Command<frame::CheckBox>& command : configBoxes_) {
    if (command.widget->IsClicked()) {
      clicked = command;
    }
  }
  frame::CheckBox* colourBoxes[] = {&redFrameBox, &whiteFrameBox, &blackFrameBox};
  if (std::find(std::begin(colourBoxes), std::end(colourBoxes), clicked.widget) !=
      std::end(colourBoxes)) {
    for (frame::CheckBox* box : colourBoxes) {
      box->checked = box == clicked.widget ? 1 : 0;
    }
  }
  return clicked.id;
}

// The base page's snap boxes and the config page's boxes are all the panel has.
bool EditPanel::IsChecked(CommandId id) const {
  for (const auto* boxes : {&pages_.front().boxes, &configBoxes_}) {
    for (const Command<frame::CheckBox>& command : *boxes) {
      if (command.id == id) {
        return command.widget->checked == 1;
      }
    }
  }
  return false;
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
  kit::DrawBox(back.x1, back.y1, back.x2, back.y2, scheme.fill, true);
  kit::DrawString(textFont, kColourCaptionX, kColourCaptionY, kColourCaption, scheme.line);
  for (const Command<frame::CheckBox>& command : configBoxes_) {
    command.widget->Draw();
  }
}

void EditPanel::DrawAboutPage() const {
  const kit::Colour blue = BlueScheme().line;
  kit::DrawString(titleFont, kTitleX, kTitleY, kCreatorTitle, blue);
  kit::DrawString(titleFont, kTitleX, kVersionY, package::kSettingsVersion, blue);
  kit::DrawString(textFont, kTitleX, kRightsY, kRightsNotice, blue);
}

}  // namespace editor
