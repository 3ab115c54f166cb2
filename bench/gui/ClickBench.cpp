// A click on a list of the real window (offscreen), on menus of 10^3, 10^5 and 10^6 lines:
// picking a category (its titles listed) and picking a title (its description looked up; the
// file is missing, so the pane says so). The reference in the same run is the same click on the
// same window with a handler that does the steps literally: the list's text read anew for
// every line, the key built anew for every line. Aim: a click under 10 ms at 10^5 lines.

#include <QListView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MenuFixture.h"
#include "app/MainForm.h"
#include "app/MenuFile.h"
#include "vcl/Dialogs.h"

namespace {

namespace fs = std::filesystem;

// The window on a menu of Lines lines, in a folder of its own, for one benchmark.
class TBenchWindow {
 public:
  explicit TBenchWindow(long Lines)
      : FFolder(fs::temp_directory_path() / ("lumacrest-click-" + std::to_string(Lines))) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // the menu's welcome sound: no sound device here
    fs::create_directories(FFolder);
    WriteBenchMenu(FFolder / "Lumacrest.ini", Lines);
    FPrevious = fs::current_path();
    fs::current_path(FFolder);
    SetDialogHook([](TDialogKind, const std::string&) {});
    FForm = New<TfMain>(nullptr);
    FForm->Show();
    (void)QTest::qWaitForWindowExposed(FForm->Widget());
  }
  ~TBenchWindow() {
    FForm.reset();
    SetDialogHook(nullptr);
    fs::current_path(FPrevious);
    fs::remove_all(FFolder);
  }
  TfMain* operator->() { return FForm.get(); }
  TfMain& operator*() { return *FForm; }

 private:
  fs::path FFolder, FPrevious;
  TOwned<TfMain> FForm;
};

void Click(TListBox* List, int Row) {
  auto* view = static_cast<QListView*>(List->Widget());
  const QModelIndex index = view->model()->index(Row, 0);
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

constexpr int kSpellen = 4;  // Educatief, Grafisch, Hulpmiddelen, Internet, Spellen

void BM_ClickCategory(benchmark::State& state) {
  TBenchWindow window(state.range(0));
  for (auto _ : state) Click(window->lbSoort, kSpellen);
  state.counters["titles"] = window->lbTitel->Items().Count();
}

// The same click, with the list's handler doing the steps literally.
void BM_ClickCategory_Literal(benchmark::State& state) {
  TBenchWindow window(state.range(0));
  TfMain* form = &*window;
  window->lbSoort->OnClick = [form](TObject*) {
    const int category = form->lbSoort->ItemIndex();  // the handler's argument
    const TStringList& lines = *form->MenuLines();
    form->lbTitel->Clear();
    form->RichEdit->Clear();
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string key = KEY_SOORT + form->lbSoort->Items()[category];
      if (HasKey(lines[i], key) && HasKey(lines[i + 1], KEY_TITEL))
        form->lbTitel->Items().Add(KeyValue(lines[i + 1], KEY_TITEL));
    }
  };
  for (auto _ : state) Click(window->lbSoort, kSpellen);
}

void BM_ClickTitle(benchmark::State& state) {
  TBenchWindow window(state.range(0));
  Click(window->lbSoort, kSpellen);
  const int last = window->lbTitel->Items().Count() - 1;
  for (auto _ : state) Click(window->lbTitel, last);
}

void BM_ClickTitle_Literal(benchmark::State& state) {
  TBenchWindow window(state.range(0));
  Click(window->lbSoort, kSpellen);
  const int last = window->lbTitel->Items().Count() - 1;
  TfMain* form = &*window;
  window->lbTitel->OnClick = [form](TObject*) {
    const int title = form->lbTitel->ItemIndex();  // the handler's argument
    const TStringList& lines = *form->MenuLines();
    form->RichEdit->Clear();
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string key = KEY_TITEL + form->lbTitel->Items()[title];
      if (HasKey(lines[i], key) && HasKey(lines[i + 1], KEY_DIRC)) {
        try {
          form->RichEdit->Lines().LoadFromFile(".\\" + KeyValue(lines[i + 1], KEY_DIRC) +
                                               "\\comments.txt");
          break;
        } catch (const std::exception&) {
          form->RichEdit->Lines().Add("Geen bestand gevonden...");
        }
      }
    }
  };
  for (auto _ : state) Click(window->lbTitel, last);
}

}  // namespace

BENCHMARK(BM_ClickCategory)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickCategory_Literal)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickTitle)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickTitle_Literal)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
