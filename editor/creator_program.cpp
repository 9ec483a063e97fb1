/*
 * Builds the creator's ProgramTraits that the shared frame runs: title, window size, blinking
 * field cursor, archive path setup, fonts, settings hooks, and two callbacks that make the Table
 * scene and ask it whether ending needs a question. Settings() fetches the creator's record from
 * AppState.
 */
#include "editor/creator_program.h"

#include <iterator>

#include "archive/archive_path_layer.h"
#include "editor/table.h"
#include "frame/app_state.h"
#include "package/creator_settings.h"

namespace editor {
namespace {

// Each row pairs an AppState font member with the size it is made at; the traits receive the array
// and its count.
constexpr frame::FontSpec kCreatorFonts[] = {
    {&frame::AppState::dialogFont, 14},
    {&frame::AppState::buttonFont, 14},
    {&frame::AppState::checkBoxFont, 12},
    {&frame::AppState::fieldFont, 12},
    {&frame::AppState::stripFont, 12},
};

frame::BaseScene* CreateTable(frame::IFSceneChanger* changer) {
  return new Table(changer);
}

// The cast holds only because the scene passed back is the one CreateTable made.
bool AsksBeforeEnd(frame::BaseScene& table) {
  return static_cast<Table&>(table).AsksBeforeEnd();
}

}  // namespace

const frame::ProgramTraits& CreatorProgram() {
  // A function-local static, built on the first call, so every caller gets the same traits object.
  static const frame::ProgramTraits program{
      kCreatorTitle,
      kCreatorScreenWidth,
      kCreatorScreenHeight,
      true,     // the name fields' cursor blinks
      [] { archive::UseArchivePathLayer(nullptr, nullptr); },  // its default extension and key
      kCreatorFonts,
      static_cast<int>(std::size(kCreatorFonts)),
      frame::SettingsHooksFor<package::CreatorSettings>(),
      CreateTable,
      AsksBeforeEnd,  // over unsaved work
  };
  return program;
}

package::CreatorSettings& Settings() {
  return frame::AppState::Instance().Settings<package::CreatorSettings>();
}

}  // namespace editor
