// lumacrest-check [--json] [--lang nl|en] [FOLDER | MENU-FILE]: what a user of the medium's
// menu would meet. Exit status 0 clean, 1 with problems, 2 when the menu cannot be read.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/MenuFile.h"
#include "check/MenuCheck.h"
#include "check/Report.h"

namespace {

// The bad use of an option shares status 2 with an unreadable menu.
constexpr int EXIT_CLEAN = 0, EXIT_PROBLEMS = 1, EXIT_UNREADABLE = 2;

std::string Help(TCheckLanguage Language) {
  if (Language == TCheckLanguage::English)
    return "Usage: lumacrest-check [--json] [--lang nl|en] [FOLDER | MENU-FILE]\n"
           "Checks a CD's or USB stick's menu (Lumacrest.ini) and what it names, before burning.\n"
           "Exit status: 0 no problems, 1 problems found, 2 the menu cannot be read.\n";
  return "Gebruik: lumacrest-check [--json] [--lang nl|en] [MAP | MENUBESTAND]\n"
         "Controleert het menu (Lumacrest.ini) van een CD of USB-stick en wat het noemt, voor het "
         "branden.\n"
         "Afsluitstatus: 0 geen problemen, 1 problemen gevonden, 2 het menu is niet te lezen.\n";
}

}  // namespace

int main(int argc, char** argv) {
  // The locale decides until --lang is met, so "--help --lang en" prints the help in the locale's
  // language, because --help returns at once.
  TCheckLanguage language = LocaleLanguage();
  bool json = false, options = true;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // After "--" each argument is a path, even one starting with '-'.
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--json") {
      json = true;
    } else if (options && (argument == "--lang" || argument.starts_with("--lang="))) {
      // "--lang=en" is longer than 6 and takes what follows the '='; a bare "--lang" takes the
      // next argument, or "" when there is none, which the check below refuses.
      std::string value =
          argument.size() > 6 ? argument.substr(7) : (i + 1 < argc ? argv[++i] : "");
      if (value != "nl" && value != "en") {
        std::cerr << "lumacrest-check: --lang nl|en\n";
        return EXIT_UNREADABLE;
      }
      language = value == "en" ? TCheckLanguage::English : TCheckLanguage::Dutch;
    } else if (options && (argument == "--help" || argument == "-h")) {
      std::cout << Help(language);
      return EXIT_CLEAN;
    } else if (options && (argument == "--version" || argument == "-V")) {
      std::cout << "lumacrest-check " << LUMACREST_VERSION << "\n";
      return EXIT_CLEAN;
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      std::cerr << "lumacrest-check: "
                << (language == TCheckLanguage::English ? "unknown option " : "onbekende optie ")
                << argument << "\n"
                << Help(language);
      return EXIT_UNREADABLE;
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() > 1) {
    std::cerr << Help(language);
    return EXIT_UNREADABLE;
  }
  namespace fs = std::filesystem;
  std::string folder = ".", menu = MENU_FILE_NAME;
  if (!paths.empty()) {
    std::error_code ec;
    // An error while looking (ec is set) counts as not a folder, and the path is then read as a
    // menu file.
    if (fs::is_directory(paths[0], ec)) {
      folder = paths[0];
    } else {
      const fs::path file(paths[0]);
      // "cd/menu.ini" gives folder "cd" and menu "menu.ini"; "menu.ini" alone gives folder ".".
      folder = file.has_parent_path() ? file.parent_path().string() : ".";
      menu = file.filename().string();
    }
  }
  // With no path given, "./Lumacrest.ini" normalizes to "Lumacrest.ini" for the report.
  const std::string shownName = (fs::path(folder) / menu).lexically_normal().string();
  // Each problem is written as it is found: a menu of a million entries is never held whole.
  TReportWriter writer(std::cout, std::cerr, shownName, language, json);
  const TCheckResult result =
      CheckMedium(folder, menu, [&](const TCheckProblem& Problem) { writer.Problem(Problem); });
  writer.End(result);
  if (!result.Readable) return EXIT_UNREADABLE;
  // Notes alone leave the status at 0.
  return result.Count(TCheckSeverity::Problem) > 0 ? EXIT_PROBLEMS : EXIT_CLEAN;
}
