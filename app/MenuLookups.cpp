#include "app/MenuLookups.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/MenuFile.h"

void CollectCategories(const TStringList& MenuLines, TStringList& Categories) {
  // Every section line would start a pass over the rest of the file, but a later pass only
  // meets names that the first one already added: one pass from the first section line gives
  // the same list. The names go into the list in one sort rather than one insertion each.
  constexpr std::string_view key = KEY_SOORT;
  std::vector<std::string_view> names;  // views into MenuLines, which outlives the call
  bool collecting = false;
  for (const std::string& line : MenuLines) {
    collecting = collecting || (!line.empty() && line[0] == '[');
    if (!collecting || !HasKey(line, key)) continue;
    // The key value: what follows the key's length, wherever the key stood.
    names.push_back(std::string_view(line).substr(std::min(key.size(), line.size())));
  }
  Categories.AddStrings(std::move(names));
}

int FindEntryLine(const TStringList& MenuLines, int From, std::string_view Key,
                  std::string_view NextKey) {
  for (int i = std::max(From, 0); i < MenuLines.Count(); ++i)
    if (HasKey(MenuLines[i], Key) && HasKey(MenuLines[i + 1], NextKey)) return i;
  return -1;
}

int FindLine(const TStringList& MenuLines, std::string_view Text) {
  for (int i = 0; i < MenuLines.Count(); ++i)
    if (HasKey(MenuLines[i], Text)) return i;
  return -1;
}

void CollectTitles(const TStringList& MenuLines, std::string_view Category,
                   const std::function<void(const std::string&)>& Add) {
  const std::string key = KEY_SOORT + std::string(Category);
  for (int i = FindEntryLine(MenuLines, 0, key, KEY_TITEL); i >= 0;
       i = FindEntryLine(MenuLines, i + 1, key, KEY_TITEL))
    Add(KeyValue(MenuLines[i + 1], KEY_TITEL));
}

int FindTitleEntry(const TStringList& MenuLines, int From, std::string_view Title) {
  return FindEntryLine(MenuLines, From, KEY_TITEL + std::string(Title), KEY_DIRC);
}

std::string DescriptionFile(const TStringList& MenuLines, int Entry) {
  return ".\\" + KeyValue(MenuLines[Entry + 1], KEY_DIRC) + "\\comments.txt";
}

TInstallLookup FindInstaller(const TStringList& MenuLines, std::string_view Title) {
  TInstallLookup found{TInstallLookup::irNoTitleLine, FindLine(MenuLines, Title), " ", " "};
  if (found.Line < 0) return found;
  if (!HasKey(MenuLines[found.Line + 1], KEY_DIRC)) {
    found.Result = TInstallLookup::irNoFolder;
    return found;
  }
  if (!HasKey(MenuLines[found.Line + 2], KEY_EXEC)) {
    found.Result = TInstallLookup::irNoInstaller;
    return found;
  }
  found.Result = TInstallLookup::irFound;
  found.Folder = KeyValue(MenuLines[found.Line + 1], KEY_DIRC);
  found.Installer = KeyValue(MenuLines[found.Line + 2], KEY_EXEC);
  return found;
}
