// The menu program as its entry point starts it, ending after the first paint of its window:
// the measured side of the start-up benchmark.

#include "FirstPaint.h"
#include "app/MainForm.h"
#include "vcl/Forms.h"

int main() {
  TApplication application;
  Application->Initialize();
  Application->SetTitle("Lumacrest");
  Application->CreateForm(fMain);
  TFirstPaintProbe::Watch(fMain->Widget());
  Application->Run();
  return 0;
}
