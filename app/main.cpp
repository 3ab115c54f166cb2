// The entry point: the command line, the application object, the main window, the event loop.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/OpenMedium.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "winapi/Resources.h"

namespace {

bool HasDisplay() {
  // Only a variable that is set and not empty counts as a display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The program's icon at every size that the desktop may ask for.
std::vector<std::string_view> ProgramIcons() {
  std::vector<std::string_view> images;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string name = "PROGRAMICON_" + std::to_string(size);
    const HRSRC found = FindResourceA(nullptr, name.c_str(), RT_RCDATA);
    // Every size must exist as an RCDATA resource, and a missing one throws; each caller of
    // StartApplication catches it and shows it.
    if (!found) throw Exception("Resource " + name + " not found");
    images.emplace_back(static_cast<const char*>(LockResource(LoadResource(nullptr, found))),
                        SizeofResource(nullptr, found));
  }
  return images;
}

void StartApplication() {
  Application->Initialize();
  Application->SetTitle("Lumacrest");
  Application->SetIconImages(ProgramIcons());
}

}  // namespace

int main(int argc, char** argv) {
  // argv[0], the program name, is left out.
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
        // This application object exists only to show the message box, so the error is seen when
        // nobody reads the terminal; the exit code stays 2 either way.
        TApplication application;
        try {
          StartApplication();
          ShowMessage(command.Message);
        } catch (const Exception& E) {
          Application->ShowException(E);
        }
      }
      return 2;
    case TCommandLine::TAction::Run:
      break;
  }

  TApplication application;
  try {
    StartApplication();
    // When EnterMedium returns false, it has already told the user why, so the program ends with
    // status 0 without making the window.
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
