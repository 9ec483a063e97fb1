// The commands of the creator's two panels. A page tab's id is also the EditMode it shows.
#pragma once
#include <cstdint>

namespace editor {

using CommandId = int32_t;

constexpr CommandId kNoCommand = -1;

// The command column.
constexpr CommandId kCommandNew = 0;
constexpr CommandId kCommandExport = 1;
constexpr CommandId kCommandOpen = 2;
constexpr CommandId kCommandSave = 3;
constexpr CommandId kCommandOverwrite = 4;
constexpr CommandId kCommandAddStage = 5;
constexpr CommandId kCommandDeleteStage = 6;
constexpr CommandId kCommandCopyStage = 7;
constexpr CommandId kCommandStageUp = 8;
constexpr CommandId kCommandStageDown = 9;
constexpr CommandId kCommandBasePage = 20;
constexpr CommandId kCommandFashionPage = 21;
constexpr CommandId kCommandFacePage = 22;
constexpr CommandId kCommandWordPage = 23;
constexpr CommandId kCommandConfigPage = 90;
constexpr CommandId kCommandAboutPage = 91;
// No button: Escape and the window's close box.
constexpr CommandId kCommandQuit = 99;

// The base page.
constexpr CommandId kCommandLoadFigure = 100;
constexpr CommandId kCommandLoadBackground = 101;
constexpr CommandId kCommandLoadBgm = 102;
constexpr CommandId kCommandPlayBgm = 103;
constexpr CommandId kCommandStopBgm = 104;
constexpr CommandId kCommandDeleteBgm = 105;
constexpr CommandId kCommandFashionSnap = 106;
constexpr CommandId kCommandFaceSnap = 107;

// The fashion page adds one item per category: 110 + `FashionCategory`.
constexpr CommandId kCommandAddFashion = 110;
constexpr CommandId kCommandAddFace = 130;
constexpr CommandId kCommandAddWord = 140;

// What the three item pages do to their selected item.
struct ItemCommands {
  CommandId toggle, prev, next, remove, rename;
};
constexpr ItemCommands kFashionCommands{116, 117, 118, 119, 120};
constexpr ItemCommands kFaceCommands{131, 132, 133, 134, 135};
constexpr ItemCommands kWordCommands{141, 142, 143, 144, 145};

// The config page.
constexpr CommandId kCommandConfirmOverwrite = 190;
constexpr CommandId kCommandConfirmDelete = 191;
constexpr CommandId kCommandWhiteFrame = 192;
constexpr CommandId kCommandRedFrame = 193;
constexpr CommandId kCommandBlackFrame = 194;

}  // namespace editor
