// Browsing lookups on menus of 10^3, 10^5 and 10^6 lines, each against a reference in the same
// run that follows the steps of the lookup literally:
//   category fill    - a pass over the rest of the file for every section line, every
//                      "SOORT=" value added to a sorted list that ignores duplicates;
//   title fill       - every line tested against "SOORT=" and the category's name, read from
//                      the list anew for every line;
//   description      - every line tested against "TITEL=" and the title's name, read anew
//                      for every line, up to the entry (the last one: the whole file is read).
// The literal category fill grows with the square of the menu: at 10^6 lines (some hours) it
// runs the passes of the first 0.05 % of the lines, and the counter "estimated_cpu_s" gives the
// whole fill, each pass's processor time taken in proportion to the lines it reads.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "MenuFixture.h"
#include "app/MenuFile.h"
#include "app/MenuLookups.h"
#include "vcl/StringList.h"

namespace {

// The menu of Lines lines, loaded as the window loads it.
const TStringList& Menu(long Lines) {
  static std::map<long, std::unique_ptr<TStringList>> menus;
  auto& menu = menus[Lines];
  if (!menu) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("lumacrest-browse-" + std::to_string(Lines) + ".ini");
    WriteBenchMenu(path, Lines);
    menu = std::make_unique<TStringList>();
    menu->LoadFromFile(path.string());
    ScanMenuLines(*menu);
    std::filesystem::remove(path);
  }
  return *menu;
}

void SortedIgnoringDuplicates(TStringList& List) {
  List.SetSorted(true);
  List.Duplicates = TDuplicates::dupIgnore;
}

// ---- Category fill ----

void BM_CategoryFill(benchmark::State& state) {
  const TStringList& lines = Menu(state.range(0));
  for (auto _ : state) {
    TStringList categories;
    SortedIgnoringDuplicates(categories);
    CollectCategories(lines, categories);
    benchmark::DoNotOptimize(categories.Count());
  }
}

// The literal passes of the section lines in [First, Last).
void LiteralCategoryPasses(const TStringList& Lines, TStringList& Categories, int First, int Last) {
  for (int i = First; i < Last; ++i) {
    if (Lines[i][0] != '[') continue;
    for (int j = i; j < Lines.Count(); ++j) {
      SortedIgnoringDuplicates(Categories);
      if (HasKey(Lines[j], KEY_SOORT)) Categories.Add(KeyValue(Lines[j], KEY_SOORT));
    }
  }
}

void BM_CategoryFill_Literal(benchmark::State& state) {
  const TStringList& lines = Menu(state.range(0));
  for (auto _ : state) {
    TStringList categories;
    LiteralCategoryPasses(lines, categories, 0, lines.Count());
    benchmark::DoNotOptimize(categories.Count());
  }
}

void BM_CategoryFill_LiteralSampled(benchmark::State& state) {
  const TStringList& lines = Menu(state.range(0));
  const int n = lines.Count();
  const int last = n / 2000;
  // Lines read by the passes run, and by all passes.
  double sampled = 0, total = 0;
  for (int i = 0; i < n; ++i) {
    if (lines[i][0] != '[') continue;
    total += n - i;
    if (i < last) sampled += n - i;
  }
  double seconds = 0;
  for (auto _ : state) {
    const std::clock_t start = std::clock();
    TStringList categories;
    LiteralCategoryPasses(lines, categories, 0, last);
    benchmark::DoNotOptimize(categories.Count());
    seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  state.counters["estimated_cpu_s"] =
      seconds / static_cast<double>(state.iterations()) * total / sampled;
}

// Kinds met in descending order against the same kinds in ascending order, 10^6 each: the
// fill sorts once, so both take the same order of time (inserting each into the sorted list
// took the square of n for the descending ones). Reported: the time of each and their ratio.
void BM_CategoryFill_DescendingAgainstAscending(benchmark::State& state) {
  const int kinds = static_cast<int>(state.range(0));
  TStringList ascending, descending;
  ascending.Add("[p]");
  descending.Add("[p]");
  for (int i = 0; i < kinds; ++i) {
    ascending.Add("SOORT=Soort " + std::to_string(1000000 + i));
    descending.Add("SOORT=Soort " + std::to_string(1000000 + kinds - 1 - i));
  }
  double up = 0, down = 0;
  for (auto _ : state) {
    for (auto [lines, seconds] : {std::pair{&ascending, &up}, std::pair{&descending, &down}}) {
      const auto start = std::chrono::steady_clock::now();
      TStringList categories;
      SortedIgnoringDuplicates(categories);
      CollectCategories(*lines, categories);
      benchmark::DoNotOptimize(categories.Count());
      *seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ascending_ms"] = up / n * 1000;
  state.counters["descending_ms"] = down / n * 1000;
  state.counters["descending/ascending"] = down / up;
}

// ---- Title fill ----

const std::string kCategory = "Spellen";

void BM_TitleFill(benchmark::State& state) {
  const TStringList& lines = Menu(state.range(0));
  for (auto _ : state) {
    TStringList titles;
    CollectTitles(lines, kCategory,
                  [&](std::string_view Title) { titles.Add(std::string(Title)); });
    benchmark::DoNotOptimize(titles.Count());
  }
}

void BM_TitleFill_Literal(benchmark::State& state) {
  const TStringList& lines = Menu(state.range(0));
  TStringList categories;  // the list the name is read from
  categories.Add(kCategory);
  for (auto _ : state) {
    TStringList titles;
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string key = KEY_SOORT + std::string(categories[0]);
      if (HasKey(lines[i], key) && HasKey(lines[i + 1], KEY_TITEL))
        titles.Add(KeyValue(lines[i + 1], KEY_TITEL));
    }
    benchmark::DoNotOptimize(titles.Count());
  }
}

// ---- Description lookup ----

// The title of the menu's last entry.
std::string LastTitle(const TStringList& Lines) {
  for (int i = Lines.Count() - 1; i >= 0; --i)
    if (HasKey(Lines[i], KEY_TITEL)) return KeyValue(Lines[i], KEY_TITEL);
  return {};
}

void BM_DescriptionLookup(benchmark::State& state) {
  const TStringList& lines = Menu(state.range(0));
  const std::string title = LastTitle(lines);
  for (auto _ : state) {
    std::string path;
    const int i = FindTitleEntry(lines, 0, title);
    if (i >= 0) path = DescriptionFile(lines, i);
    benchmark::DoNotOptimize(path);
  }
}

void BM_DescriptionLookup_Literal(benchmark::State& state) {
  const TStringList& lines = Menu(state.range(0));
  TStringList titles;
  titles.Add(LastTitle(lines));
  for (auto _ : state) {
    std::string path;
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string key = KEY_TITEL + std::string(titles[0]);
      if (HasKey(lines[i], key) && HasKey(lines[i + 1], KEY_DIRC)) {
        path = ".\\" + KeyValue(lines[i + 1], KEY_DIRC) + "\\comments.txt";
        break;
      }
    }
    benchmark::DoNotOptimize(path);
  }
}

}  // namespace

BENCHMARK(BM_CategoryFill)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryFill_Literal)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryFill_Literal)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryFill_LiteralSampled)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryFill_DescendingAgainstAscending)
    ->Arg(1000000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFill)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFill_Literal)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionLookup)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionLookup_Literal)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
