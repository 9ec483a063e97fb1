// Opens one of the programs' file dialogs over a kit window and prints what came back, so a
// script can answer the real GTK dialog and check the result; or shows the read-error box for a
// path while the kit runs and prints "closed" once it is answered.
// Usage: dialog_probe open|save package|work|picture|sound [last folder]
//        dialog_probe error PATH
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/error_report.h"
#include "frame/file_dialogs.h"
#include "kit/kit.h"
#include "package/creator_settings.h"

namespace {

constexpr int kFramesBeforeTheDialog = 10;

const frame::FileKind* KindNamed(const char* name) {
  const struct {
    const char* name;
    const frame::FileKind* kind;
  } kinds[] = {{"package", &frame::kPackageFiles},
               {"work", &frame::kWorkFiles},
               {"picture", &frame::kPictureFiles},
               {"sound", &frame::kSoundFiles}};
  for (const auto& entry : kinds) {
    if (std::strcmp(entry.name, name) == 0) {
      return entry.kind;
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  bool error = argc == 3 && std::strcmp(argv[1], "error") == 0;
  const frame::FileKind* kind = argc >= 3 ? KindNamed(argv[2]) : nullptr;
  bool save = argc >= 2 && std::strcmp(argv[1], "save") == 0;
  if (!error && (kind == nullptr || (!save && std::strcmp(argv[1], "open") != 0))) {
    std::fprintf(stderr,
                 "usage: dialog_probe open|save package|work|picture|sound [folder]\n"
                 "       dialog_probe error PATH\n");
    return 2;
  }
  kit::SetWindowTitle("dialog probe");
  kit::SetScreenMode(640, 480, 32, 60);
  kit::SetDrawArea(0, 0, 640, 480);
  kit::ChangeWindowMode(true);
  if (kit::StartKit() != 0 || kit::SetDrawTargetBackBuffer() != 0) {
    std::fprintf(stderr, "the kit did not start\n");
    return 1;
  }
  for (int i = 0; i < kFramesBeforeTheDialog; ++i) {
    kit::ClearDrawTarget();
    kit::PresentBackBuffer();
    kit::ProcessMessages();
  }
  if (error) {
    frame::ShowFileReadError(argv[2]);
    std::printf("closed\n");
    std::fflush(stdout);
    kit::EndKit();
    return 0;
  }
  package::CreatorSettings settings{};
  if (argc >= 4) {
    settings.SetLastFolder(argv[3]);
  }
  std::string path;
  bool chosen = save ? frame::ChooseSaveFile(path, *kind, settings.LastFolder())
                     : frame::ChooseOpenFile(path, *kind);
  std::printf(chosen ? "chosen %s\n" : "cancelled%s\n", path.c_str());
  std::fflush(stdout);
  kit::EndKit();
  return 0;
}
