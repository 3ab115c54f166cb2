#pragma once
// Runs a piece of work on hostile input in a child process with a time limit and a memory cap,
// so that a hang or a blow-up fails the test that caused it instead of stalling or killing the
// whole suite. The limits are generous: they catch minutes and gigabytes, not milliseconds.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

struct TBounded {
  bool Finished = false;  // within the time limit, without a crash
  bool Passed = false;    // and the work said it did what it should
  double Seconds = 0;
  long GrownMb = 0;  // peak memory above what the child started with
  std::string Why;   // what went wrong, for the failure message
};

// Sanitizer builds run several times slower and hold more memory (shadow, quarantine): there
// the limits are scaled up.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kBoundScale = 4;
#else
inline constexpr int kBoundScale = 1;
#endif

// Work runs in a fork of this process (so only on a thread-free path: no toolkit, no players)
// and returns whether its result was right.
inline TBounded RunBounded(double Seconds, long MaxGrowthMb, const std::function<bool()>& Work) {
  using Clock = std::chrono::steady_clock;
  Seconds *= kBoundScale;
  MaxGrowthMb *= kBoundScale;
  TBounded result;
  int fds[2];
  if (pipe(fds) != 0) return result.Why = "no pipe", result;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    long startKb = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      long size = 0, resident = 0;
      if (std::fscanf(statm, "%ld %ld", &size, &resident) == 2)
        startKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
      std::fclose(statm);
    }
    const char passed = Work() ? 1 : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long grown[2] = {passed, (usage.ru_maxrss - startKb) / 1024};
    (void)!write(fds[1], grown, sizeof grown);
    _exit(0);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    return result.Why = "no fork", result;
  }
  long report[2] = {0, 0};
  pollfd ready{fds[0], POLLIN, 0};
  const int wait = static_cast<int>(Seconds * 1000);
  int n;
  while ((n = poll(&ready, 1, wait)) < 0 && errno == EINTR) {
  }
  if (n > 0 && read(fds[0], report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
    result.Finished = true;
  } else {
    kill(child, SIGKILL);
    result.Why =
        n == 0 ? "still running after " + std::to_string(Seconds) + " s" : "the work crashed";
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.GrownMb = report[1];
  if (result.Finished && report[1] > MaxGrowthMb) {
    result.Why =
        "grew by " + std::to_string(report[1]) + " MB, more than " + std::to_string(MaxGrowthMb);
  } else if (result.Finished && !report[0]) {
    result.Why = "a wrong result";
  }
  result.Passed = result.Finished && report[0] && report[1] <= MaxGrowthMb;
  return result;
}
