// lumacrest-check on menus of 10^4, 10^5 and 10^6 entries (every folder missing, so one
// problem an entry, each written out as a report), against the window's own load of the same
// menu in the same run: reading it, the header values, the category list and the first
// category's titles. Counters, all measured in the same run:
//   check_over_load   the check's processor time over the window load's: linear while it
//                     stays level across the sizes, within its bound below 10;
//   peak_over_file    the peak memory of lumacrest-check on the menu, over the menu file;
//   growth_over_file  the same, less the peak of lumacrest-check on a menu of one entry.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "MenuFixture.h"
#include "app/MenuFile.h"
#include "app/MenuLookups.h"
#include "check/MenuCheck.h"
#include "check/Report.h"
#include "vcl/StringList.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Medium(long Entries) {
  static std::map<long, fs::path> media;
  fs::path& folder = media[Entries];
  if (folder.empty()) {
    folder = fs::temp_directory_path() / ("lumacrest-bench-check-" + std::to_string(Entries));
    fs::create_directories(folder);
    WriteBenchEntries(folder / MENU_FILE_NAME, Entries);
  }
  return folder;
}

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What the window does with the menu before it shows.
void WindowLoad(const std::string& Menu) {
  TStringList lines;
  LoadMenuFile(lines, Menu);
  TMenuHeader header = ScanMenuLines(lines);
  TStringList categories;
  categories.SetSorted(true);
  categories.Duplicates = TDuplicates::dupIgnore;
  CollectCategories(lines, categories);
  int titles = 0;
  CollectTitles(lines, categories[0], [&](std::string_view) { ++titles; });
  benchmark::DoNotOptimize(header);
  benchmark::DoNotOptimize(titles);
}

void BM_Check(benchmark::State& state) {
  const std::string folder = Medium(state.range(0)).string();
  const std::string menu = (Medium(state.range(0)) / MENU_FILE_NAME).string();
  double load = 0, check = 0;
  for (auto _ : state) {
    double start = CpuSeconds();
    WindowLoad(menu);
    load += CpuSeconds() - start;
    start = CpuSeconds();
    std::ofstream nowhere("/dev/null");
    TReportWriter writer(nowhere, nowhere, MENU_FILE_NAME, TCheckLanguage::Dutch, false);
    const TCheckResult result = CheckMedium(
        folder, MENU_FILE_NAME, [&](const TCheckProblem& Problem) { writer.Problem(Problem); });
    writer.End(result);
    check += CpuSeconds() - start;
    if (result.Count(TCheckSeverity::Problem) != state.range(0))
      state.SkipWithError("not one problem per entry");
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["window_load_ms"] = 1000 * load / runs;
  state.counters["check_ms"] = 1000 * check / runs;
  state.counters["check_over_load"] = check / load;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peak memory in KB of lumacrest-check on the medium Folder, its report thrown away.
long CheckerPeakKb(const fs::path& Folder) {
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
    execl(LUMACREST_CHECK, LUMACREST_CHECK, Folder.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? usage.ru_maxrss : -1;
}

void BM_CheckMemory(benchmark::State& state) {
  const fs::path folder = Medium(state.range(0));
  const double file = static_cast<double>(fs::file_size(folder / MENU_FILE_NAME)) / 1024;
  long peak = 0, reference = 0;
  for (auto _ : state) {
    reference = CheckerPeakKb(Medium(1));
    peak = CheckerPeakKb(folder);
  }
  if (peak < 0 || reference < 0) state.SkipWithError("lumacrest-check failed");
  state.counters["file_MB"] = file / 1024;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
  state.counters["peak_over_file"] = static_cast<double>(peak) / file;
  state.counters["growth_over_file"] = static_cast<double>(peak - reference) / file;
}

}  // namespace

BENCHMARK(BM_Check)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CheckMemory)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
