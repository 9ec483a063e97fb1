/*
 * Builds the process-wide AppState on first use from the installed program's traits. It loads the
 * settings record into raw storage, ending the process if that fails, sets the work-file path to
 * the "none" marker, clears the modified flag and sets the kit's text-input colours. At exit its
 * destructor saves the settings again. Fonts are made and deleted by walking the program's font
 * table.
 */
#include "frame/app_state.h"

#include <cstring>

#include "frame/error_report.h"
#include "frame/program_traits.h"
#include "kit/kit.h"

namespace frame {
namespace {

constexpr const char* kFontFace = "Meiryo";

void SetTextInputColours() {
  const kit::Colour black = kit::GetColour(0, 0, 0);
  const kit::Colour white = kit::GetColour(255, 255, 255);
  const kit::Colour red = kit::GetColour(255, 0, 0);
  const kit::Colour blue = kit::GetColour(0, 0, 255);
  kit::KeyInputColours colours{};
  colours.text = black;
  colours.cursor = black;
  colours.imeText = white;
  colours.imeCursor = black;
  colours.imeLine = red;
  colours.imeSelected = red;
  colours.modeText = black;
  colours.textEdge = black;
  colours.imeTextEdge = black;
  colours.modeTextEdge = black;
  colours.candidateBack = blue;
  colours.candidateText = white;
  kit::SetKeyInputColours(colours);
}

// Kept apart from Instance's static so that SaveSettingsIfBuilt can test for AppState without
// building it; null before construction and again once the destructor has run.
AppState*& BuiltState() {
  static AppState* built = nullptr;
  return built;
}

}  // namespace

int CreateMeiryoFont(int size, int thickness) {
  int handle = kit::CreateFontToHandle(kFontFace, size, thickness, kit::FontType::Antialiased);
  if (handle == kNoFont) {
    handle = kit::CreateFontToHandle(nullptr, size, thickness, kit::FontType::Antialiased);
  }
  return handle;
}

AppState& AppState::Instance() {
  static AppState state(CurrentProgram());
  return state;
}

AppState::AppState(const ProgramTraits& program) : program_(program) {
  BuiltState() = this;
  if (!program_.settings.load(settings_)) {
    FatalError(kErrorSettingsWrite);
  }
  // Zeroed first, so every byte after the copied marker is zero.
  std::memset(currentPath, 0, sizeof currentPath);
  std::strcpy(currentPath, kNoCurrentPath);
  modified = 0;
  SetTextInputColours();
}

AppState::~AppState() {
  // Marked before the save, so a FatalError from it ends the process with _Exit rather than
  // calling exit() a second time.
  MarkExitUnderWay();
  BuiltState() = nullptr;
  SaveSettings();
}

void AppState::SaveSettings() {
  if (!program_.settings.save(settings_)) {
    FatalError(kErrorSettingsWrite);
  }
}

void AppState::SaveSettingsIfBuilt() {
  if (AppState* state = BuiltState()) {
    state->SaveSettings();
  }
}

void AppState::CreateFonts() {
  for (int i = 0; i < program_.fontCount; ++i) {
    const FontSpec& font = program_.fonts[i];
    // Each table entry holds a pointer to one of AppState's int members, so `this->*` writes the
    // handle into the field that entry names.
    this->*font.handle = CreateMeiryoFont(font.size);
  }
}

void AppState::DeleteFonts() {
  for (int i = 0; i < program_.fontCount; ++i) {
    kit::DeleteFont(this->*program_.fonts[i].handle);
  }
}

}  // namespace frame
