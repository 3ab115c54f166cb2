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

bool Enter(const std::string& Folder) {
  std::error_code ec;
  std::filesystem::current_path(Folder, ec);
  return !ec;
}

}  // namespace

bool EnterMedium(const std::string& Folder) {
  if (!Folder.empty()) {
    if (Enter(Folder)) return true;
    ShowMessage("'" + Folder + "' is niet te openen...");
    return false;
  }
  std::error_code ec;
  if (std::filesystem::exists(LocalPath(MENU_FILE_NAME), ec)) return true;
  for (;;) {
    const std::vector<std::string> media = FindMedia(MediaRoots());
    if (media.empty()) return true;
    int chosen = 0;
    if (media.size() > 1) {
      chosen = ChooseFromList("Kies een schijf",
                              "Op deze schijven staat een menu. Welk menu wilt u zien?", media);
      if (chosen < 0) return false;
    }
    const std::string& medium = media[static_cast<std::size_t>(chosen)];
    if (HoldsMenu(medium) && Enter(medium)) return true;
    ShowMessage("De schijf '" + medium + "' is er niet meer...");
  }
}
