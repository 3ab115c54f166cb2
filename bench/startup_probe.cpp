// The menu program as its entry point starts it, ending after the first paint of its window:
// the measured side of the start-up benchmark.

#include <cstring>

#include "FirstPaint.h"
#include "app/MainForm.h"
#include "vcl/Forms.h"

int main(int argc, char** argv) {
  // As the program does, for autorun.sh's check that it can start (bench/bundle-startup.sh).
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) return 0;
  TApplication application;
  Application->Initialize();
  Application->SetTitle("Lumacrest");
  Application->CreateForm(fMain);
  TFirstPaintProbe::Watch(fMain->Widget());
  Application->Run();
  return 0;
}
