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
