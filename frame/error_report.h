// The "ERROR" boxes of both programs: fatal codes, system errors and files that failed to load.
#pragma once
#include <string>

namespace frame {

// A text of exactly four digits.
using FatalErrorCode = const char*;
constexpr FatalErrorCode kErrorKitInitialize = "0000";  // also a second instance of the same program
constexpr FatalErrorCode kErrorDrawTarget = "0001";
constexpr FatalErrorCode kErrorWindowMode = "0002";
constexpr FatalErrorCode kErrorSettingsWrite = "0005";
constexpr FatalErrorCode kErrorWorkFileWrite = "0101";
constexpr FatalErrorCode kErrorStageDataWrite = "0110";

// Ends the kit, shows the code and exits with status 1.
[[noreturn]] void FatalError(FatalErrorCode code);
// Shows the system's text of the last error, after the path concerned when one is given, and
// exits with status 1; the kit is left running.
[[noreturn]] void ShowSystemErrorAndExit(const std::string& path = "");
// Reports a picture or sound that could not be loaded; the program goes on without it.
void ShowFileReadError(const std::string& path);
// Reports a file that cannot be written by its path and the system's text of the last error;
// the program goes on.
void ShowFileError(const std::string& path);

// Called from a catch handler: ends the program through ShowSystemErrorAndExit, with the system's
// text of the errno that stands for the exception (sys::ErrorOfCurrentException).
[[noreturn]] void ShowExceptionAndExit();

// Runs one loading step of either program; any exception from it ends the program as above.
template <typename Step>
auto EndOnException(Step step) -> decltype(step()) {
  try {
    return step();
  } catch (...) {
    ShowExceptionAndExit();
  }
}

// Called by an exit handler before it may report a fatal error: exit() cannot run twice, so
// from then on the two operations above end the process at once.
void MarkExitUnderWay();

}  // namespace frame
