#include "frame/error_report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "kit/app.h"
#include "kit/graphics.h"
#include "kit/sound.h"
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

}  // namespace

void MarkExitUnderWay() {
  ExitUnderWay() = true;
}

void FatalError(FatalErrorCode code) {
  kit::DeleteAllPictures();
  kit::DeleteAllSounds();
  kit::End();
  sys::ShowErrorBox(std::string("システムエラー:") + code + " エラーが発生した為、強制終了します");
  EndProcess(1);
}

void ShowSystemErrorAndExit() {
  sys::ShowErrorBox(sys::LastSystemErrorText());
  EndProcess(1);
}

void ShowExceptionAndExit() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
  } catch (...) {
    errno = EOVERFLOW;
  }
  ShowSystemErrorAndExit();
}

void ShowFileReadError(const std::string& path) {
  sys::ShowErrorBox("ファイル読込エラー: " + path + "の読み込みに失敗しました");
  kit::DropQueuedInput();
}

}  // namespace frame
