// One frame of the creator's full screen (Update and Draw of its Table) against plain SDL
// drawing the same pictures on the same renderer: the screen's own work (panels, strips,
// enable rules, hit tests) should stay a small part of a 16.7 ms frame.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "editor/creator_program.h"
#include "editor/table.h"
#include "frame/app_state.h"
#include "kit/kit.h"
#include "kit/testing/kit_testing.h"
#include "package/creator_settings.h"

namespace {

// One generated picture, and how many times PlainSdlPictures draws it in each frame.
struct Picture {
  const char* name;
  int width, height;
  int count;  // how many parts of the stage use it
};

constexpr Picture kBackground{"back", 1024, 768, 1};
constexpr Picture kFigure{"figure", 300, 500, 1};
constexpr Picture kParts[] = {
    {"item", 120, 120, package::kFashionSlots},
    {"face", 80, 60, package::kFaceSlots - 1},  // and the default face
    {"word", 200, 50, package::kWordSlots},
};

// The benchmark's settings touch no file.
struct NoFileSettings : package::CreatorSettings {
  bool Load() {
    SetDefaults();
    return true;
  }
  bool Save() { return true; }
};

// The folder is made once, on the first call, and every later call returns the same path. This
// lets PlainSdlPictures load by name the pictures that Compose wrote.
std::string Folder() {
  static std::string folder = [] {
    char pattern[] = "/tmp/sorvane-bench-frame-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return folder;
}

// Fills the whole picture with one opaque colour taken from rand. A later call for the same
// picture overwrites the file, since the name is fixed.
std::string WritePicture(const Picture& picture) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surface, nullptr, 0xFF000000u | static_cast<Uint32>(std::rand() & 0xFFFFFF));
  std::string path = Folder() + "/" + picture.name + ".png";
  IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  return path;
}

// The traits are built once and installed again on each call, so both benchmarks start the same
// creator with headless drivers. Any failure of the kit ends the process.
void StartCreatorKit() {
  static const frame::ProgramTraits program = [] {
    frame::ProgramTraits traits = editor::CreatorProgram();
    traits.settings = frame::SettingsHooksFor<NoFileSettings>();
    return traits;
  }();
  frame::InstallProgram(program);
  kit::testing::UseHeadlessDrivers();
  kit::SetScreenMode(editor::kCreatorScreenWidth, editor::kCreatorScreenHeight, 32, 60);
  kit::SetDrawArea(0, 0, editor::kCreatorScreenWidth, editor::kCreatorScreenHeight);
  if (kit::StartKit() != 0 || kit::SetDrawTargetBackBuffer() != 0) {
    std::abort();
  }
  kit::SetColourKey(0, 0, 1);
  frame::AppState::Instance().CreateFonts();
}

// Nine stages, the current one full, on the fashion page with the overlay shown.
void Compose(editor::Table& table) {
  editor::Project& project = *table.project;
  // Adds stages until AddStage refuses, so the project holds as many stages as it allows. The loop
  // then returns to the first stage to fill it.
  while (project.AddStage()) {
  }
  project.current = 0;
  editor::Stage& stage = project.CurrentStage();
  stage.SetBackground(WritePicture(kBackground));
  stage.SetFigure(WritePicture(kFigure), true);
  const std::string item = WritePicture(kParts[0]);
  const std::string face = WritePicture(kParts[1]);
  const std::string word = WritePicture(kParts[2]);
  // Item i goes to category i modulo the category count, so the categories fill in turn.
  for (int i = 0; i < package::kFashionSlots; ++i) {
    stage.AddFashionItem(item, i % package::kFashionCategoryCount);
  }
  // Starts at 1 because slot 0 stays the default face, which has no file.
  for (int i = 1; i < package::kFaceSlots; ++i) {
    stage.AddFace(face);
  }
  for (int i = 0; i < package::kWordSlots; ++i) {
    stage.AddWord(word);
  }
  table.editPanel.mode = editor::kModeFashion;
  frame::AppState& state = frame::AppState::Instance();
  state.mouseX = 300;  // over a fashion box
  state.mouseY = 44;
}

SDL_Renderer* Renderer() {
  return SDL_GetRenderer(static_cast<SDL_Window*>(kit::GetMainWindowHandle()));
}

// The table is scoped inside the block so that it is finalized and destroyed before the fonts and
// the kit go. Each iteration flushes the renderer instead of presenting, so the time covers the
// screen's work and SDL's queued drawing but no wait for a display.
void CreatorFrame(benchmark::State& state) {
  StartCreatorKit();
  {
    editor::Table table(nullptr);
    table.Initialize();
    Compose(table);
    for (auto _ : state) {
      kit::ClearDrawTarget();
      table.Update();
      table.Draw();
      SDL_RenderFlush(Renderer());
    }
    table.Finalize();
  }
  frame::AppState::Instance().DeleteFonts();
  kit::EndKit();
}

// The same pictures as textures, drawn where the stage draws them, by SDL alone.
void PlainSdlPictures(benchmark::State& state) {
  StartCreatorKit();
  SDL_Renderer* renderer = Renderer();
  std::vector<SDL_Texture*> textures;
  std::vector<int> counts;
  // Texture i pairs with counts[i], and index 0 is the background. The files are the ones
  // CreatorFrame's Compose wrote, so this benchmark needs CreatorFrame to run first, as the order
  // of registration gives.
  for (const Picture& picture : {kBackground, kFigure, kParts[0], kParts[1], kParts[2]}) {
    SDL_Texture* texture = IMG_LoadTexture(renderer, (Folder() + "/" + picture.name + ".png").c_str());
    SDL_SetTextureBlendMode(texture, &picture == &kBackground ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    textures.push_back(texture);
    counts.push_back(picture.count);
  }
  SDL_SetTextureBlendMode(textures[0], SDL_BLENDMODE_NONE);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (size_t i = 0; i < textures.size(); ++i) {
      int width = 0, height = 0;
      SDL_QueryTexture(textures[i], nullptr, nullptr, &width, &height);
      for (int n = 0; n < counts[i]; ++n) {
        // The background sits at the origin, and every other picture is centred on (624, 300). A
        // 120x120 item, for example, lands at (564, 240).
        SDL_Rect place{i == 0 ? 0 : 624 - width / 2, i == 0 ? 0 : 300 - height / 2, width, height};
        SDL_RenderCopy(renderer, textures[i], nullptr, &place);
      }
    }
    SDL_RenderFlush(renderer);
  }
  for (SDL_Texture* texture : textures) {
    SDL_DestroyTexture(texture);
  }
  frame::AppState::Instance().DeleteFonts();
  kit::EndKit();
}

// Both benchmarks report in milliseconds, so they compare directly with a 16.7 ms frame.
BENCHMARK(CreatorFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSdlPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
