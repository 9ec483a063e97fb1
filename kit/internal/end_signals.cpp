#include "kit/internal/end_signals.h"

#include <csignal>

namespace kit {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t& Signalled() {
  static volatile std::sig_atomic_t signalled = 0;
  return signalled;
}

// A second signal ends the process at once: the first may wait behind an open dialog.
void OnEndSignal(int signal) {
  if (Signalled() != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  Signalled() = 1;
}

}  // namespace

void CatchEndSignals() {
  Signalled() = 0;
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kEndSignals) {
    sigaction(signal, &action, nullptr);
  }
}

bool EndSignalled() {
  return Signalled() != 0;
}

}  // namespace kit
