// The entry point: the application object, the main window, the event loop.

#include <exception>

#include "app/MainForm.h"
#include "vcl/Forms.h"

int main() {
  TApplication application;
  try {
    Application->Initialize();
    Application->SetTitle("Lumacrest");
    Application->CreateForm(fMain);
    Application->Run();
  } catch (const Exception& E) {
    Application->ShowException(E);
  } catch (const std::exception& E) {
    Application->ShowException(Exception(E.what()));
  }
  return 0;
}
