#include "frame/error_report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "frame/screen_redraw.h"
#include "kit/kit.h"
#include "system/exception_error.h"
#include "system/files.h"
#include "system/message_box.h"

namespace frame {
namespace {

bool& ExitUnderWay() {
  static bool underWay = false;
  return underWay;
}

[[noreturn]] void EndProcess(int status) {
  if (ExitUnderWay()) {
    // The handlers still to come are the libraries' own, which would only flush the streams.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  std::exit(status);
}

// A box the program goes on after: the clicks that closed it never reach the window, nor its
// pixels the work that goes on.
void ShowAndGoOn(const std::string& text) {
  sys::ShowErrorBox(text);
  kit::DropQueuedInput();
  RedrawScreen();
}

}  // namespace

void MarkExitUnderWay() {
  ExitUnderWay() = true;
}

void FatalError(FatalErrorCode code) {
  kit::UnloadAllPictures();
  kit::UnloadAllSounds();
  kit::EndKit();
  sys::ShowErrorBox(std::string("システムエラー:") + code + " エラーが発生した為、強制終了します");
  EndProcess(1);
}

void ShowSystemErrorAndExit(const std::string& path) {
  sys::ShowErrorBox(path.empty() ? sys::LastSystemErrorText() : sys::FileErrorText(path));
  EndProcess(1);
}

void ShowExceptionAndExit() {
  errno = sys::ErrorOfCurrentException();
  ShowSystemErrorAndExit();
}

void ShowFileReadError(const std::string& path) {
  ShowAndGoOn("ファイル読込エラー: " + path + "の読み込みに失敗しました");
}

void ShowFileError(const std::string& path) {
  ShowAndGoOn(sys::FileErrorText(path));
}

}  // namespace frame
