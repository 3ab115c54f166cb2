#include "app/MenuFile.h"

#include <array>

#include "vcl/Files.h"
#include "vcl/SysUtils.h"

bool HasKey(std::string_view Line, std::string_view Key) { return Pos(Key, Line) != 0; }

std::string KeyValue(std::string_view Line, std::string_view Key) {
  return Key.size() < Line.size() ? std::string(Line.substr(Key.size())) : std::string();
}

namespace {

bool IsBlank(std::string_view Line) {
  for (char c : Line)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

}  // namespace

void LoadMenuFile(TStringList& MenuLines, const std::string& FileName) {
  // One byte more than allowed tells a file that is too large, without reading it all.
  const std::string bytes = ReadWholeFile(FileName, MAX_MENU_FILE_BYTES + 1);
  SetMenuText(MenuLines, bytes, FileName);
}

void SetMenuText(TStringList& MenuLines, std::string_view Bytes, const std::string& FileName) {
  if (Bytes.size() > MAX_MENU_FILE_BYTES)
    throw EMenuFileTooLarge("Menu file \"" + FileName + "\" is larger than " +
                            std::to_string(MAX_MENU_FILE_BYTES >> 20) + " MB");
  // Blank lines would go in the scan anyway; a file of nothing but line ends would otherwise
  // take dozens of times its size as empty items first.
  const auto notBlank = [](std::string_view Line) { return !IsBlank(Line); };
  if (TStringList::CountLines(Bytes, notBlank) > MAX_MENU_LINES)
    throw EMenuFileTooManyLines("Menu file \"" + FileName + "\" has more than " +
                                std::to_string(MAX_MENU_LINES) + " lines");
  MenuLines.SetText(Bytes, notBlank);
}

std::vector<int> MenuLineNumbers(std::string_view Bytes) {
  std::vector<int> numbers;
  int number = 0;
  TStringList::ForEachLine(Bytes, [&](std::string_view Line) {
    ++number;
    if (!IsBlank(Line)) numbers.push_back(number);
  });
  return numbers;
}

std::string_view HeaderKeyOf(std::string_view Line) {
  for (std::string_view key : {KEY_CDTITEL, KEY_EMAIL, KEY_WELKOM, KEY_HOMEPAGE})
    if (HasKey(Line, key)) return key;
  return {};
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
  for (const std::string& line : MenuLines) {
    const std::string_view key = HeaderKeyOf(line);
    if (key.empty()) continue;
    for (const auto& [name, field] : keys)
      if (name == key) *field = KeyValue(line, key);
  }
  MenuLines.DeleteIf([](const std::string& line) { return IsBlank(line); });
  return header;
}
