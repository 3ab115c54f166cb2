/*
 * Makes a folder the current folder before the window is built: a folder that is given is entered
 * directly; otherwise the current folder stays if it already holds the menu file; otherwise a
 * mounted medium found by FindMedia is entered. EnterMedium records in gSearchedRoots the mount
 * roots it searched, and MenuSearchText reads them afterwards, so it only reports the media when
 * it is called after EnterMedium.
 */
#include "app/OpenMedium.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/Media.h"
#include "app/MenuFile.h"
#include "vcl/ChooseDialog.h"
#include "vcl/Dialogs.h"
#include "vcl/Files.h"

namespace {

// The mount roots that the last EnterMedium looked at for a menu; empty when it looked at none.
std::vector<std::string> gSearchedRoots;

bool Enter(const std::string& Folder) {
  std::error_code ec;
  std::filesystem::current_path(Folder, ec);
  return !ec;
}

}  // namespace

bool EnterMedium(const std::string& Folder) {
  // Cleared first, so that a given folder or a menu in the current folder leaves MenuSearchText
  // naming only the current folder.
  gSearchedRoots.clear();
  if (!Folder.empty()) {
    if (Enter(Folder)) return true;
    ShowMessage("'" + Folder + "' is niet te openen...");
    return false;
  }
  std::error_code ec;
  if (std::filesystem::exists(LocalPath(MENU_FILE_NAME), ec)) return true;
  // Repeats until a medium is entered, the user cancels, or no medium is found; a medium that is
  // gone by the time it is picked is reported, and the roots are read again.
  for (;;) {
    gSearchedRoots = MediaRoots();
    const std::vector<std::string> media = FindMedia(gSearchedRoots);
    // Finding nothing still returns true, so the window opens in the current folder and reports
    // the missing menu file.
    if (media.empty()) return true;
    int chosen = 0;
    if (media.size() > 1) {
      std::vector<std::string> labels;
      for (const std::string& medium : media) labels.push_back(MediumLabel(medium));
      chosen = ChooseFromList("Kies een schijf",
                              "Op deze schijven staat een menu. Welk menu wilt u zien?", labels);
      if (chosen < 0) return false;
    }
    const std::string& medium = media[static_cast<std::size_t>(chosen)];
    if (HoldsMenu(medium) && Enter(medium)) return true;
    ShowMessage("De schijf '" + medium + "' is er niet meer...");
  }
}

std::string MenuSearchText() {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  std::string text =
      "Gezocht in " + (ec ? std::string("de huidige map") : "de map " + here.string());
  if (gSearchedRoots.empty()) return text + ".";
  // A place a line: a box wraps a long path at its slashes.
  text += " en op de schijven in:";
  for (const std::string& root : gSearchedRoots) text += "\n" + root;
  return text + "\n\nPlaats een CD of USB-stick met een menu en start Lumacrest opnieuw.";
}
