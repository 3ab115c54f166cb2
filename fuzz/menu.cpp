// The menu file reader and the lookups over its lines: any bytes split into lines, scanned
// for the header values, cleared of blank lines, then browsed as the window does (categories,
// each category's titles, each title's folder, the install line), without a crash, a hang or a
// leak. A lookup that reads past the last line raises the list's index error, as it must. The
// load that leaves blank lines out as it splits gives the lines that the scan leaves.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/MenuFile.h"
#include "app/MenuLookups.h"
#include "vcl/Exception.h"
#include "vcl/StringList.h"
#include "vcl/SysUtils.h"

namespace {

void Browse(const TStringList& Lines) {
  TStringList categories;
  categories.SetSorted(true);
  categories.Duplicates = TDuplicates::dupIgnore;
  CollectCategories(Lines, categories);
  for (int c = 1; c < categories.Count(); ++c)
    if (AnsiCompareText(categories[c - 1], categories[c]) >= 0) __builtin_trap();

  for (std::string_view category : categories) {
    std::vector<std::string> titles;
    try {
      CollectTitles(Lines, category, [&](std::string_view Title) { titles.emplace_back(Title); });
    } catch (const EStringListError&) {
    }
    for (const std::string& title : titles) {
      try {
        const int entry = FindTitleEntry(Lines, 0, title);
        if (entry >= 0 && !HasKey(Lines[entry + 1], KEY_DIRC)) __builtin_trap();
        if (entry >= 0) (void)DescriptionFile(Lines, entry);
      } catch (const EStringListError&) {
      }
      // A title is a piece of the line it was listed from: some line holds it.
      try {
        const TInstallLookup found = FindInstaller(Lines, title);
        if (!title.empty() && found.Line < 0) __builtin_trap();
        if (found.Line >= 0 && !HasKey(Lines[found.Line], title)) __builtin_trap();
        if (found.Result == TInstallLookup::irFound &&
            found.Folder != KeyValue(Lines[found.Line + 1], KEY_DIRC))
          __builtin_trap();
      } catch (const EStringListError&) {
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TStringList lines;
  lines.SetText(std::string_view(reinterpret_cast<const char*>(Data), Size));
  const int loaded = lines.Count();
  const TMenuHeader header = ScanMenuLines(lines);
  if (lines.Count() > loaded) __builtin_trap();
  for (const auto& line : lines) {
    if (HasKey(line, KEY_SOORT)) (void)KeyValue(line, KEY_SOORT);
    if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos)
      __builtin_trap();
  }
  TStringList unblank;
  unblank.SetText(std::string_view(reinterpret_cast<const char*>(Data), Size),
                  [](std::string_view Line) {
                    for (char c : Line)
                      if (static_cast<unsigned char>(c) > 32) return true;
                    return false;
                  });
  if (unblank.Count() != lines.Count()) __builtin_trap();
  for (int i = 0; i < lines.Count(); ++i)
    if (unblank[i] != lines[i]) __builtin_trap();
  // A header value is a piece of one line, or a default.
  if (header.Email.size() > Size || header.WelcomeSound.size() > Size) __builtin_trap();
  Browse(lines);
  return 0;
}
