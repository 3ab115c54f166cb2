// Starts a program with the monotonic clock's reading in LUMACREST_BENCH_START_NS, waits for
// it, and prints what it printed (its milliseconds to first paint), its peak memory in kB and
// its page faults that needed no reading (fresh memory, mostly).
//   launch PROGRAM [ARGS...]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  int out[2];
  if (pipe(out) != 0) return 1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    setenv("LUMACREST_BENCH_START_NS",
           std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec).c_str(), 1);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  close(out[1]);
  std::string printed;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    printed.append(buffer, static_cast<std::size_t>(n));
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  while (!printed.empty() && (printed.back() == '\n' || printed.back() == ' ')) printed.pop_back();
  std::printf("%s %ld %ld\n", printed.empty() ? "nan" : printed.c_str(), usage.ru_maxrss,
              usage.ru_minflt);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
