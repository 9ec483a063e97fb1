#include "system/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace sys {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The first end signal that came, 0 before.
volatile std::sig_atomic_t& Signalled() {
  static volatile std::sig_atomic_t signalled = 0;
  return signalled;
}

// The handler writes a byte to it, which wakes a dialog's loop waiting in poll.
int (&WakePipe())[2] {
  static int pipe[2] = {-1, -1};
  return pipe;
}

// The same signal again ends the process at once (Ctrl+C twice, a second kill: the first ends the
// program only at its next frame, which long work may hold back). Another end signal joins the
// first: a logout sends SIGHUP right after SIGTERM, and must not cost the settings.
void OnEndSignal(int signal) {
  if (Signalled() == signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  if (Signalled() != 0) {
    return;
  }
  Signalled() = signal;
  const int savedErrno = errno;
  const char wake = 0;
  (void)!write(WakePipe()[1], &wake, 1);
  errno = savedErrno;
}

// A pipe that cannot be made leaves the descriptor at -1: dialogs then wait to be closed by hand.
void EmptyWakePipe() {
  int (&pipe)[2] = WakePipe();
  if (pipe[0] < 0) {
    pipe2(pipe, O_CLOEXEC | O_NONBLOCK);
    return;
  }
  char byte = 0;
  while (read(pipe[0], &byte, 1) == 1) {
  }
}

}  // namespace

void CatchEndSignals() {
  Signalled() = 0;
  EmptyWakePipe();
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  // One handler at a time: a logout's SIGHUP waits until SIGTERM's has noted the first.
  sigemptyset(&action.sa_mask);
  for (int signal : kEndSignals) {
    sigaddset(&action.sa_mask, signal);
  }
  action.sa_flags = SA_RESTART;
  for (int signal : kEndSignals) {
    sigaction(signal, &action, nullptr);
  }
}

bool EndSignalled() {
  return Signalled() != 0;
}

int EndSignalDescriptor() {
  return WakePipe()[0];
}

}  // namespace sys
