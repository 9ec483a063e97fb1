// What sets the creator and the viewer apart: one record per program, installed by main.
#pragma once
#include <new>

#include "frame/scene_manager.h"

namespace frame {

class AppState;

// One font of the program: the AppState field that holds its handle, and its size.
struct FontSpec {
  int AppState::*handle;
  int size;
};

// The program's settings record, built in and saved from AppState's storage.
struct SettingsHooks {
  bool (*load)(void* storage);  // constructs the record there and loads the file; false: a save failed
  bool (*save)(void* storage);  // false: the file cannot be written
};

// Hooks for a settings record type with bool Load() and bool Save(). The record is
// value-initialised, so what a short file leaves unread stays zero.
template <class Settings>
SettingsHooks SettingsHooksFor() {
  return SettingsHooks{
      [](void* storage) { return (new (storage) Settings())->Load(); },
      [](void* storage) { return std::launder(static_cast<Settings*>(storage))->Save(); },
  };
}

struct ProgramTraits {
  const char* title;  // UTF-8
  int screenWidth;
  int screenHeight;
  bool textInputBlink;
  // Where the kit opens files, set before it starts; nullptr: the kit's plain files.
  void (*startFileStreams)();
  const FontSpec* fonts;  // in the order of creation
  int fontCount;
  SettingsHooks settings;
  SceneFactory createTable;
  // The user asks to end the program (Escape, the window's close box), given the scene: true
  // when the scene asks first and ends the loop itself on the answer (EndMainLoop); false, or
  // no hook, ends it at once.
  bool (*asksBeforeEnd)(BaseScene& scene);
};

// Installed once, by main, before anything else runs.
void InstallProgram(const ProgramTraits& program);
const ProgramTraits& CurrentProgram();

}  // namespace frame
