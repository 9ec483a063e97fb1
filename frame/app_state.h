// The one process-wide record every part of a program reaches: fonts, the mouse of this
// frame, the settings record, and the creator's work-file path and modified flag.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "system/text.h"

namespace frame {

struct ProgramTraits;

constexpr int kNoFont = -1;
// Big enough for either program's settings record (280 and 274 bytes).
constexpr size_t kSettingsStorageSize = 280;
constexpr const char* kNoCurrentPath = "none";

// The thickness of the programs' fonts, unless a caller asks the kit for its own (-1).
constexpr int kFontThickness = 0;
// A Meiryo font of the given size, antialiased; the default face when Meiryo cannot be had.
// -1 only when neither can be made.
int CreateMeiryoFont(int size, int thickness = kFontThickness);

class AppState {
 public:
  // Built on the first call, with the installed program; its destruction at exit saves the
  // settings file.
  static AppState& Instance();

  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Saves the settings file as the destruction at exit does, when AppState has been built and
  // not yet destroyed; a failure ends the process through FatalError.
  static void SaveSettingsIfBuilt();

  // Needs the kit running. A font the "Meiryo" face cannot give falls back to the default face.
  void CreateFonts();
  void DeleteFonts();

  // The program's settings record, CreatorSettings or ViewerSettings.
  template <class T>
  T& Settings() {
    static_assert(sizeof(T) <= kSettingsStorageSize, "settings record too big");
    static_assert(alignof(T) <= alignof(std::max_align_t), "settings record over-aligned");
    return *std::launder(reinterpret_cast<T*>(settings_));
  }

  int dialogFont = kNoFont;
  int startTitleFont = kNoFont;
  int buttonFont = kNoFont;
  int checkBoxFont = kNoFont;
  int fieldFont = kNoFont;
  int stripFont = kNoFont;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  char currentPath[sys::kTextFieldSize];
  uint8_t modified;

 private:
  explicit AppState(const ProgramTraits& program);
  ~AppState();
  void SaveSettings();

  const ProgramTraits& program_;
  alignas(std::max_align_t) unsigned char settings_[kSettingsStorageSize];
};

}  // namespace frame
