// A description of 1 MB into the real pane (offscreen): rich text read and built into Qt's
// document, against the same text as a plain text file in the same run.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "RtfFixture.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace {

namespace fs = std::filesystem;

// The document as comments.txt in rich text and in plain text.
struct TFiles {
  fs::path Rich = fs::temp_directory_path() / "lumacrest-bench-rich.txt";
  fs::path Plain = fs::temp_directory_path() / "lumacrest-bench-plain.txt";
  TFiles() {
    const auto [rtf, text] = BenchRtf(1 << 20);
    std::ofstream(Rich, std::ios::binary) << rtf;
    std::ofstream(Plain, std::ios::binary) << text;
  }
  ~TFiles() {
    fs::remove(Rich);
    fs::remove(Plain);
  }
};

void Load(benchmark::State& state, bool Rich) {
  const TFiles files;
  TOwned<TForm> form = New<TForm>(nullptr);
  auto* pane = Create<TRichEdit>(form.get());
  pane->SetParent(form.get());
  pane->SetBounds(0, 0, 210, 209);
  form->Show();
  for (auto _ : state) {
    pane->Lines().LoadFromFile((Rich ? files.Rich : files.Plain).string());
    QApplication::processEvents();  // the first layout
  }
  state.counters["lines"] = pane->Lines().Count();
}

void BM_LoadDescription_Rtf(benchmark::State& state) { Load(state, true); }
void BM_LoadDescription_PlainReference(benchmark::State& state) { Load(state, false); }

}  // namespace

BENCHMARK(BM_LoadDescription_Rtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDescription_PlainReference)->Unit(benchmark::kMillisecond);
