// Reading a rich text document of 1 MB into paragraphs of formatted runs, against a reference
// in the same run that only decodes the same bytes as text (what reading any text costs).
// In the pane, with Qt: bench/gui/DescriptionBench.

#include <benchmark/benchmark.h>

#include "RtfFixture.h"
#include "vcl/RtfReader.h"
#include "vcl/TextDecoding.h"

namespace {

const std::string& Document() {
  static const std::string rtf = BenchRtf(1 << 20).first;
  return rtf;
}

void BM_ReadRtf(benchmark::State& state) {
  for (auto _ : state) {
    const std::optional<TRtfDocument> document = ReadRtf(Document());
    benchmark::DoNotOptimize(document->Paragraphs.size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long>(Document().size()));
}

void BM_ReadRtf_DecodeReference(benchmark::State& state) {
  for (auto _ : state) {
    const std::u32string text = DecodeText(Document());
    benchmark::DoNotOptimize(text.size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long>(Document().size()));
}

}  // namespace

BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtf_DecodeReference)->Unit(benchmark::kMillisecond);
