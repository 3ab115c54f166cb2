// Loading the menu file: reading, splitting into lines, taking the header values and removing
// blank lines, for menus of 10^3, 10^5 and 10^6 lines. The reference in the same run reads the
// same file whole into memory and counts its line ends: what any load must at least do.
// Peak memory: bench/menu_memory.

#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "MenuFixture.h"
#include "app/MenuFile.h"
#include "vcl/Files.h"
#include "vcl/StringList.h"

namespace {

const std::string& MenuFile(long Lines) {
  static std::map<long, std::string> files;
  auto& path = files[Lines];
  if (path.empty())
    path = WriteBenchMenu(std::filesystem::temp_directory_path() /
                              ("lumacrest-bench-" + std::to_string(Lines) + ".ini"),
                          Lines);
  return path;
}

void BM_LoadMenu(benchmark::State& state) {
  const std::string& path = MenuFile(state.range(0));
  for (auto _ : state) {
    TStringList lines;
    lines.LoadFromFile(path);
    TMenuHeader header = ScanMenuLines(lines);
    benchmark::DoNotOptimize(header);
    benchmark::DoNotOptimize(lines.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadFileReference(benchmark::State& state) {
  const std::string& path = MenuFile(state.range(0));
  for (auto _ : state) {
    const std::string bytes = ReadWholeFile(path);
    benchmark::DoNotOptimize(std::count(bytes.begin(), bytes.end(), '\n'));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_ReadFileReference)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMenu)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
