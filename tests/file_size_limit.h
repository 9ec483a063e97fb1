// A child process whose files may not grow past a limit, standing in for a full disk.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

// Runs `act` in a child process that may not make a file longer than `limit` bytes. SIGXFSZ is
// ignored there, so a write past the limit fails with EFBIG as one on a full disk fails.
// Answers what `act` answered in the child, or "<no child>" when it could not run or end.
inline std::string WithFileSizeLimit(rlim_t limit, const std::function<std::string()>& act) {
  const std::string noChild = "<no child>";
  int answerPipe[2];
  if (pipe(answerPipe) != 0) {
    return noChild;
  }
  pid_t child = fork();
  if (child == 0) {
    close(answerPipe[0]);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limits = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &limits);
    std::string answer = act();
    // The limit holds for files only, not for the pipe.
    bool sent = write(answerPipe[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    _exit(sent ? 0 : 1);
  }
  close(answerPipe[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t got; (got = read(answerPipe[0], buffer, sizeof buffer)) > 0;) {
    answer.append(buffer, static_cast<size_t>(got));
  }
  close(answerPipe[0]);
  int status = -1;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return noChild;
  }
  return answer;
}
