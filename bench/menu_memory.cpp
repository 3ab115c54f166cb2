// Peak memory of loading the menu file, for menus of 10^3, 10^5 and 10^6 lines. Each figure
// comes from a fresh process (this program run again with a mode), so that no earlier work
// is counted: "idle" does nothing, "read" reads the file whole (the reference), "load" loads
// it as the window does (lines, header values, blank lines removed).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "MenuFixture.h"
#include "app/MenuFile.h"
#include "vcl/Files.h"
#include "vcl/StringList.h"

namespace {

long PeakKbOf(const char* Self, const char* Mode, const std::string& File) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
    execl(Self, Self, Mode, File.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {  // a measured child
    if (std::strcmp(argv[1], "read") == 0) {
      std::printf("%zu\n", ReadWholeFile(argv[2]).size());
    } else if (std::strcmp(argv[1], "load") == 0) {
      TStringList lines;
      lines.LoadFromFile(argv[2]);
      const TMenuHeader header = ScanMenuLines(lines);
      std::printf("%d %zu\n", lines.Count(), header.CdTitle.size());
    }
    return 0;
  }
  const auto folder = std::filesystem::temp_directory_path();
  std::printf("%10s %10s %12s %12s %10s\n", "lines", "file MB", "read MB", "load MB", "load/read");
  for (long lines : {1000L, 100000L, 1000000L}) {
    const std::string file =
        WriteBenchMenu(folder / ("lumacrest-memory-" + std::to_string(lines) + ".ini"), lines);
    const long idle = PeakKbOf(argv[0], "idle", file);
    const long read = PeakKbOf(argv[0], "read", file) - idle;
    const long load = PeakKbOf(argv[0], "load", file) - idle;
    std::printf("%10ld %10.2f %12.2f %12.2f %10.2f\n", lines,
                std::filesystem::file_size(file) / 1048576.0, read / 1024.0, load / 1024.0,
                read > 0 ? static_cast<double>(load) / read : 0.0);
    std::filesystem::remove(file);
  }
  return 0;
}
