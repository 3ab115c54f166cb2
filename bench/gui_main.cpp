// Main of the GUI benchmarks: the application object on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "vcl/Forms.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication application;
  Application->Initialize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
