// The menu file reader and the lookups over its lines: any bytes split into lines, scanned
// for the header values, cleared of blank lines, then browsed as the window does (categories,
// each category's titles, each title's folder, the install line), without a crash, a hang or a
// leak. A lookup that reads past the last line raises the list's index error, as it must. The
// load that leaves blank lines out as it splits gives the lines that the scan leaves. The scan
// for all titles at once (the checker's), in groups as small as four nodes and in one, finds
// each title first where FindLine does.

#include <algorithm>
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

void ScanTitles(const TStringList& Lines) {
  std::vector<std::string_view> titles;
  for (std::string_view line : Lines)
    if (HasKey(line, KEY_TITEL) && line.size() > 6) titles.push_back(line.substr(6));
  std::sort(titles.begin(), titles.end());
  titles.erase(std::unique(titles.begin(), titles.end()), titles.end());
  for (const std::size_t nodes : {std::size_t{4}, std::size_t{1} << 20}) {
    std::vector<int> first(titles.size(), -1);
    ScanForTexts(Lines, titles, nodes, [&](int Text, int Line, std::size_t End) {
      const std::string_view text = titles[static_cast<std::size_t>(Text)];
      if (End < text.size() || Lines[Line].substr(End - text.size(), text.size()) != text)
        __builtin_trap();
      int& at = first[static_cast<std::size_t>(Text)];
      if (at < 0) at = Line;
      if (Line < at) __builtin_trap();  // each text's places in line order
      return false;
    });
    for (std::size_t t = 0; t < titles.size(); ++t)
      if (first[t] != FindLine(Lines, titles[t])) __builtin_trap();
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
  ScanTitles(lines);
  return 0;
}
