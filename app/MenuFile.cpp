#include "app/MenuFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "vcl/Files.h"
#include "vcl/SysUtils.h"

bool HasKey(std::string_view Line, std::string_view Key) {
  // Every lookup tests every line, most of them with a key that holds '=': every occurrence of
  // such a key has an '=' where the key has its first one, and a line has one or two '='.
  // Testing at each '=' gives the same answer as the general search, several times faster.
  const std::size_t equals = Key.find('=');
  if (equals == std::string_view::npos || Key.size() > 64) return Pos(Key, Line) != 0;
  if (Line.size() < Key.size()) return false;
  const char* const first = Line.data();
  const char* const last =
      first + (Line.size() - Key.size()) + equals;  // the last '=' that may begin a match
  for (const char* at = first + equals; at <= last;) {
    const void* found = std::memchr(at, '=', static_cast<std::size_t>(last - at) + 1);
    if (!found) return false;
    const char* const sign = static_cast<const char*>(found);
    if (std::memcmp(sign - equals, Key.data(), Key.size()) == 0) return true;
    at = sign + 1;
  }
  return false;
}

std::string KeyValue(std::string_view Line, std::string_view Key) {
  return Key.size() < Line.size() ? std::string(Line.substr(Key.size())) : std::string();
}

namespace {

bool IsBlank(std::string_view Line) {
  for (char c : Line)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

bool IsNotBlank(std::string_view Line) {
  return !IsBlank(Line);
}

void CheckMenuFileSize(std::size_t Size, const std::string& FileName) {
  if (Size > MAX_MENU_FILE_BYTES)
    throw EMenuFileTooLarge("Menu file \"" + FileName + "\" is larger than " +
                            std::to_string(MAX_MENU_FILE_BYTES >> 20) + " MB");
}

// Blank lines would go in the scan anyway; a file of nothing but line ends would otherwise
// take many times its size as empty items first.
void AdoptMenuText(TStringList& MenuLines, std::string Bytes, const std::string& FileName) {
  if (!MenuLines.AdoptText(std::move(Bytes), IsNotBlank, MAX_MENU_LINES))
    throw EMenuFileTooManyLines("Menu file \"" + FileName + "\" has more than " +
                                std::to_string(MAX_MENU_LINES) + " lines");
}

}  // namespace

void LoadMenuFile(TStringList& MenuLines, const std::string& FileName) {
  // One byte more than allowed tells a file that is too large, without reading it all.
  std::string bytes = ReadWholeFile(FileName, MAX_MENU_FILE_BYTES + 1);
  CheckMenuFileSize(bytes.size(), FileName);
  AdoptMenuText(MenuLines, std::move(bytes), FileName);
}

void SetMenuText(TStringList& MenuLines, std::string Bytes, const std::string& FileName) {
  CheckMenuFileSize(Bytes.size(), FileName);
  AdoptMenuText(MenuLines, std::move(Bytes), FileName);
}

TMenuLineNumbers::TMenuLineNumbers(std::string_view Bytes) {
  int kept = 0, blanks = 0;
  TStringList::ForEachLine(Bytes, [&](std::string_view Line) {
    if (IsBlank(Line)) {
      ++blanks;
      return;
    }
    if (FSteps.empty() ? blanks > 0 : blanks != FSteps.back().Blanks)
      FSteps.push_back({kept, blanks});
    ++kept;
  });
}

int TMenuLineNumbers::operator()(int Index) const {
  const auto after = std::upper_bound(FSteps.begin(), FSteps.end(), Index,
                                      [](int I, const TStep& Step) { return I < Step.Index; });
  return Index + 1 + (after == FSteps.begin() ? 0 : std::prev(after)->Blanks);
}

std::string_view HeaderKeyOf(std::string_view Line) {
  static constexpr std::string_view keys[] = {KEY_CDTITEL, KEY_EMAIL, KEY_WELKOM, KEY_HOMEPAGE};
  // Each key ends in its one '=': a look at each '=' of the line serves all four keys.
  std::size_t first = std::size(keys);
  for (std::size_t at = Line.find('='); at != std::string_view::npos && first > 0;
       at = Line.find('=', at + 1)) {
    const std::string_view before = Line.substr(0, at + 1);
    for (std::size_t k = 0; k < first; ++k)
      if (before.ends_with(keys[k])) {
        first = k;
        break;
      }
  }
  return first < std::size(keys) ? keys[first] : std::string_view();
}

TMenuHeader ScanMenuLines(TStringList& MenuLines) {
  TMenuHeader header;
  header.CdTitle = DEFAULT_CD_TITLE;
  header.Homepage = MAKER_HOMEPAGE;
  const std::array<std::pair<std::string_view, std::string*>, 4> keys{{
      {KEY_CDTITEL, &header.CdTitle},
      {KEY_EMAIL, &header.Email},
      {KEY_WELKOM, &header.WelcomeSound},
      {KEY_HOMEPAGE, &header.Homepage},
  }};
  // A line that holds a header key is never blank, so taking the values in one pass and then
  // dropping the blank lines gives what examining each line in turn gives.
  for (std::string_view line : MenuLines) {
    const std::string_view key = HeaderKeyOf(line);
    if (key.empty()) continue;
    for (const auto& [name, field] : keys)
      if (name == key) *field = KeyValue(line, key);
  }
  MenuLines.DeleteIf(IsBlank);
  return header;
}
