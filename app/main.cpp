// The entry point: the command line, the application object, the main window, the event loop.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/OpenMedium.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const TCommandLine command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.Action) {
    case TCommandLine::TAction::Help:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case TCommandLine::TAction::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case TCommandLine::TAction::Error:
      std::fprintf(stderr, "lumacrest: %s\nZie 'lumacrest --help'.\n", command.Message.c_str());
      // Started from the desktop, nobody reads the terminal.
      if (HasDisplay()) {
        TApplication application;
        Application->Initialize();
        Application->SetTitle("Lumacrest");
        ShowMessage(command.Message);
      }
      return 2;
    case TCommandLine::TAction::Run:
      break;
  }

  TApplication application;
  try {
    Application->Initialize();
    Application->SetTitle("Lumacrest");
    if (!EnterMedium(command.Medium)) return 0;
    Application->CreateForm(fMain);
    Application->Run();
  } catch (const Exception& E) {
    Application->ShowException(E);
  } catch (const std::exception& E) {
    Application->ShowException(Exception(E.what()));
  }
  return 0;
}
