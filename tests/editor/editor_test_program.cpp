/*
 * Installs the creator's program traits for the tests, with settings that take their defaults on
 * load and write nothing on save, under a title of their own.
 */
#include "editor_test_program.h"

#include "editor/creator_program.h"
#include "frame/program_traits.h"
#include "package/creator_settings.h"

namespace editor_test {
namespace {

struct NoFileCreatorSettings : package::CreatorSettings {
  bool Load() {
    SetDefaults();
    return true;
  }
  bool Save() { return true; }
};

}  // namespace

void InstallCreatorForTests() {
  // Built once on the first call and kept for the whole process, so every later call installs the
  // same object.
  static const frame::ProgramTraits program = [] {
    frame::ProgramTraits traits = editor::CreatorProgram();
    traits.settings = frame::SettingsHooksFor<NoFileCreatorSettings>();
    traits.title = "sorvane_create test";  // its own instance lock, beside a running creator
    return traits;
  }();
  frame::InstallProgram(program);
}

}  // namespace editor_test
