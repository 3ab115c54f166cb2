// lumacrest-check on a menu of 10^6 lines (1.9 x 10^5 entries, their folders missing), against
// the program's own start-up work on the same menu in the same run: load, header scan, the
// category list and the first category's titles. Report the ratio Check / ProgramStart.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "MenuFixture.h"
#include "app/MenuFile.h"
#include "app/MenuLookups.h"
#include "check/MenuCheck.h"
#include "vcl/StringList.h"

namespace {

const std::filesystem::path& Medium() {
  static const std::filesystem::path folder = [] {
    const auto path = std::filesystem::temp_directory_path() / "lumacrest-bench-check";
    std::filesystem::create_directories(path);
    WriteBenchMenu(path / MENU_FILE_NAME, 1000000);
    return path;
  }();
  return folder;
}

void BM_ProgramStart(benchmark::State& state) {
  const std::string menu = (Medium() / MENU_FILE_NAME).string();
  for (auto _ : state) {
    TStringList lines;
    LoadMenuFile(lines, menu);
    TMenuHeader header = ScanMenuLines(lines);
    TStringList categories;
    categories.SetSorted(true);
    categories.Duplicates = TDuplicates::dupIgnore;
    CollectCategories(lines, categories);
    const std::string key = KEY_SOORT + std::string(categories[0]);
    int titles = 0;
    for (int i = FindEntryLine(lines, 0, key, KEY_TITEL); i >= 0;
         i = FindEntryLine(lines, i + 1, key, KEY_TITEL))
      ++titles;
    benchmark::DoNotOptimize(header);
    benchmark::DoNotOptimize(titles);
  }
}

void BM_Check(benchmark::State& state) {
  const std::string folder = Medium().string();
  for (auto _ : state) {
    TCheckResult result = CheckMedium(folder, MENU_FILE_NAME);
    // One missing folder per entry, and the missing welcome sound.
    if (result.Count(TCheckSeverity::Problem) != 187501)
      state.SkipWithError("not one problem per entry");
    benchmark::DoNotOptimize(result);
  }
}

}  // namespace

BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond)->Iterations(1);
