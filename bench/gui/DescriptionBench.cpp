// A description of 1 MB into the real pane (offscreen): rich text read and built into Qt's
// document, against the same text as a plain text file in the same run; and 6 MB of plain
// text. Each reports the longest pause of the window's event loop while it loads
// (longest_pause_ms; the goal is under 100) beside the loop's longest pause when idle for the
// same time (idle_pause_ms), the reference.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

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
  fs::path Large = fs::temp_directory_path() / "lumacrest-bench-large.txt";
  TFiles() {
    const auto [rtf, text] = BenchRtf(1 << 20);
    std::ofstream(Rich, std::ios::binary) << rtf;
    std::ofstream(Plain, std::ios::binary) << text;
    std::ofstream large(Large, std::ios::binary);
    for (std::size_t n = 0; n < (6u << 20); n += text.size()) large << text;
  }
  ~TFiles() {
    fs::remove(Rich);
    fs::remove(Plain);
    fs::remove(Large);
  }
};

// The longest time between two turns of the event loop while Busy runs it.
template <class F>
qint64 LongestPause(F Busy) {
  qint64 longest = 0;
  QElapsedTimer turn;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, turn.restart()); });
  ticker.start(1);
  turn.start();
  Busy();
  return std::max(longest, turn.elapsed());
}

void Load(benchmark::State& state, const fs::path& (*File)(const TFiles&)) {
  const TFiles files;
  TOwned<TForm> form = New<TForm>(nullptr);
  auto* pane = Create<TRichEdit>(form.get());
  pane->SetParent(form.get());
  pane->SetBounds(0, 0, 210, 209);
  form->Show();
  qint64 loading = 0, idle = 0;
  for (auto _ : state) {
    QElapsedTimer took;
    took.start();
    loading = std::max(loading, LongestPause([&] {
                         pane->Lines().LoadFromFile(File(files).string());
                         while (pane->Lines().Loading())
                           QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                         QApplication::processEvents();  // the first layout and paint
                       }));
    const qint64 spent = took.elapsed();
    idle = std::max(idle, LongestPause([&] {
                      QElapsedTimer t;
                      t.start();
                      while (t.elapsed() < spent)
                        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                    }));
  }
  state.counters["lines"] = pane->Lines().Count();
  state.counters["longest_pause_ms"] = static_cast<double>(loading);
  state.counters["idle_pause_ms"] = static_cast<double>(idle);
}

void BM_LoadDescription_Rtf(benchmark::State& state) {
  Load(state, [](const TFiles& f) -> const fs::path& { return f.Rich; });
}
void BM_LoadDescription_PlainReference(benchmark::State& state) {
  Load(state, [](const TFiles& f) -> const fs::path& { return f.Plain; });
}
void BM_LoadDescription_Plain6MB(benchmark::State& state) {
  Load(state, [](const TFiles& f) -> const fs::path& { return f.Large; });
}

}  // namespace

BENCHMARK(BM_LoadDescription_Rtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDescription_PlainReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDescription_Plain6MB)->Unit(benchmark::kMillisecond);
