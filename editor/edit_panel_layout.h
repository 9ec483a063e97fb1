// Where the edit panel's widgets lie, page by page, in the order they are hit-tested and
// drawn; the panel builds its widgets from these tables and answers where each one is.
#pragma once
#include <cstddef>
#include <iterator>

#include "editor/command_id.h"
#include "editor/edit_mode.h"
#include "package/item_list.h"
#include "package/record_fields.h"

namespace editor {

struct ButtonPlace {
  CommandId id;
  int x, y, width;
  const char* label;
  bool enabledAtStart;
};

struct BoxPlace {
  CommandId id;
  int x, y;
  const char* label;
};

constexpr ButtonPlace kBaseButtons[] = {
    {kCommandLoadFigure, 240, 640, 100, "ﾌｨｷﾞｭｱ読込", true},
    {kCommandLoadBackground, 350, 640, 100, "背景読込", true},
    {kCommandLoadBgm, 240, 674, 100, "BGM読込", true},
    {kCommandPlayBgm, 468, 640, 100, "BGM再生", false},
    {kCommandStopBgm, 468, 674, 100, "BGM停止", false},
    {kCommandDeleteBgm, 468, 708, 100, "BGM削除", false},
};
constexpr BoxPlace kBaseBoxes[] = {
    {kCommandFashionSnap, 578, 640, "ﾌｧｯｼｮﾝ吸着"},
    {kCommandFaceSnap, 578, 660, "表情吸着"},
};

// By FashionCategory.
constexpr ButtonPlace kAddFashionButtons[package::kFashionCategoryCount] = {
    {kCommandAddFashion + package::kCategoryHead, 240, 640, 100, "ﾍｯﾄﾞ追加", true},
    {kCommandAddFashion + package::kCategoryTops, 240, 674, 100, "ﾄｯﾌﾟｽ追加", true},
    {kCommandAddFashion + package::kCategoryBottoms, 240, 708, 100, "ﾎﾞﾄﾑｽ追加", true},
    {kCommandAddFashion + package::kCategoryLegs, 350, 640, 100, "ﾚｯｸﾞ追加", true},
    {kCommandAddFashion + package::kCategoryAccessory, 350, 674, 100, "ｱｸｾｻﾘｰ追加", true},
    {kCommandAddFashion + package::kCategoryItem, 350, 708, 100, "ｱｲﾃﾑ追加", true},
};
constexpr ButtonPlace kAddFaceButtons[] = {{kCommandAddFace, 240, 640, 100, "表情追加", true}};
constexpr ButtonPlace kAddWordButtons[] = {{kCommandAddWord, 240, 640, 100, "ﾜｰﾄﾞ追加", true}};

// One item page: its add buttons, then the widgets that act on its selected part.
struct ItemPageLayout {
  EditMode mode;
  const char* title;
  const ButtonPlace* adds;
  size_t addCount;
  ItemCommands ids;
};

constexpr ItemPageLayout kItemPages[package::kItemKindCount] = {
    {kModeFashion, "ﾌｧｯｼｮﾝ", kAddFashionButtons, std::size(kAddFashionButtons), kFashionCommands},
    {kModeFace, "表情", kAddFaceButtons, std::size(kAddFaceButtons), kFaceCommands},
    {kModeWord, "ﾜｰﾄﾞ", kAddWordButtons, std::size(kAddWordButtons), kWordCommands},
};

// The same on every item page, disabled until a part is selected; the id is the page's.
struct PartButtonPlace {
  CommandId ItemCommands::*id;
  int x, y, width;
  const char* label;
};

constexpr PartButtonPlace kPartButtons[] = {
    {&ItemCommands::toggle, 468, 640, 100, "表示切替"},
    {&ItemCommands::prev, 468, 674, 45, "←"},
    {&ItemCommands::next, 523, 674, 45, "→"},
    {&ItemCommands::remove, 468, 708, 100, "削除"},
};

// Every item page's name field, label included; its command is the page's rename id.
struct FieldPlace {
  int x, y, width;
};
constexpr FieldPlace kNameFieldPlace{624, 640, 320};

constexpr BoxPlace kConfigBoxes[] = {
    {kCommandConfirmOverwrite, 240, 640, "上書き保存時に確認する"},
    {kCommandConfirmDelete, 240, 660, "ｵﾌﾞｼﾞｪｸﾄ削除時に確認する"},
    {kCommandRedFrame, 252, 704, "赤"},
    {kCommandWhiteFrame, 294, 704, "白"},
    {kCommandBlackFrame, 336, 704, "黒"},
};

}  // namespace editor
