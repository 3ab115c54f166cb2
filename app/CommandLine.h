#pragma once
// The command line, in the ways of the desktop: lumacrest [FOLDER | MENU-FILE], --help,
// --version. Toolkit-free; it reads the file system but changes nothing.

#include <string>
#include <vector>

struct TCommandLine {
  enum class TAction { Run, Help, Version, Error };
  TAction Action = TAction::Run;
  // Run: the folder of the medium to open; empty for the current folder.
  std::string Medium;
  // Error: what is wrong, in Dutch, for the terminal and the message box.
  std::string Message;
};

// Reads the arguments after the program's name. A folder is the medium; a file named
// Lumacrest.ini (in any case) names its folder. "--" ends the options.
TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments);

// The texts that --help and --version print.
std::string HelpText();
std::string VersionText();
