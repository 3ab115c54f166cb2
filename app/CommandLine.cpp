/*
 * Turns the arguments after the program's name into one TCommandLine: Run with a medium folder,
 * Help, Version, or Error with its Dutch message. ParseCommandLine reads options until "--", and
 * returns at the first help, version or unknown option. It keeps at most one path and hands that
 * path to Open, which checks it on the file system without changing anything.
 */
#include "app/CommandLine.h"

#include <filesystem>
#include <system_error>

#include "app/MenuFile.h"

namespace {

// Only ASCII A–Z are folded to lower case, so "LUMACREST.INI" matches MENU_FILE_NAME while bytes
// above 127 must match exactly.
bool IsMenuFileName(const std::string& Name) {
  const std::string_view wanted = MENU_FILE_NAME;
  if (Name.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < Name.size(); ++i) {
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (fold(Name[i]) != fold(wanted[i])) return false;
  }
  return true;
}

TCommandLine Error(const std::string& Text) {
  return {TCommandLine::TAction::Error, {}, Text};
}

// What a path given on the command line opens.
TCommandLine Open(const std::string& Path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(Path, ec);
  // A missing path, or one that runs through a non-folder, is no error here: its status then
  // reports no file, and the next line gives the "does not exist" message.
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    return Error("'" + Path + "' is niet te openen...");
  if (!fs::exists(status)) return Error("'" + Path + "' bestaat niet...");
  if (fs::is_directory(status)) return {TCommandLine::TAction::Run, Path, {}};
  const fs::path file(Path);
  if (!IsMenuFileName(file.filename().string()))
    return Error("'" + Path + "' is geen map en geen menubestand (" + MENU_FILE_NAME + ")...");
  // A pipe or a device would never end, or never begin.
  if (!fs::is_regular_file(status)) return Error("'" + Path + "' is geen gewoon bestand...");
  const fs::path folder = file.parent_path();
  // A bare file name has an empty parent: "Lumacrest.ini" gives ".", while "/mnt/cd/LUMACREST.INI"
  // gives "/mnt/cd".
  return {TCommandLine::TAction::Run, folder.empty() ? "." : folder.string(), {}};
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments) {
  std::vector<std::string> paths;
  bool options = true;
  for (const std::string& argument : Arguments) {
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "--help" || argument == "-h")) {
      return {TCommandLine::TAction::Help, {}, {}};
    } else if (options && (argument == "--version" || argument == "-V")) {
      return {TCommandLine::TAction::Version, {}, {}};
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      return Error("Onbekende optie '" + argument + "'...");
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() > 1) return Error("Geef hoogstens een map of een menubestand...");
  // With no path the default stays: Run with an empty Medium, which means the current folder.
  if (paths.empty()) return {};
  if (paths[0].empty()) return Error("Een lege naam is geen map en geen menubestand...");
  return Open(paths[0]);
}

std::string HelpText() {
  return "Gebruik: lumacrest [MAP | MENUBESTAND]\n"
         "Toont het menu van een software-CD of USB-stick.\n"
         "\n"
         "  MAP            de map van de schijf, waarin Lumacrest.ini staat\n"
         "  MENUBESTAND    het menubestand Lumacrest.ini zelf\n"
         "  -h, --help     toon deze hulp en stop\n"
         "  -V, --version  toon het versienummer en stop\n"
         "  --             wat volgt is een MAP of MENUBESTAND, ook als het met - begint\n"
         "\n"
         "Het menu start in de map van de schijf. Zonder MAP leest het Lumacrest.ini in de\n"
         "huidige map; staat het daar niet, dan zoekt het op de aangekoppelde schijven\n"
         "(/media/GEBRUIKER, /run/media/GEBRUIKER en /media).\n";
}

std::string VersionText() {
  return std::string("lumacrest ") + LUMACREST_VERSION + "\n";
}
