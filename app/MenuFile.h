#pragma once
// The menu file: its name, its header values with their defaults, and the three rules by
// which every lookup reads its lines (key test, key value, next line).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Exception.h"
#include "vcl/StringList.h"

inline constexpr char MENU_FILE_NAME[] = "Lumacrest.ini";
inline constexpr char DEFAULT_CD_TITLE[] = "Tarnwick's Aanbod";
// The maker's homepage, opened by the homepage button when the menu names none.
inline constexpr char MAKER_HOMEPAGE[] = "https://www.tarnwick.nl/";

// A larger menu file is refused whole, and so is one of more lines. A real one holds a few
// kilobytes; every pick scans all of its lines, and each line takes 16 bytes in memory beside
// its text, so that a file of short lines would take many times its size.
inline constexpr std::size_t MAX_MENU_FILE_BYTES = std::size_t{64} << 20;
inline constexpr std::size_t MAX_MENU_LINES = 8000000;

class EMenuFileTooLarge : public Exception {
 public:
  using Exception::Exception;
};
class EMenuFileTooManyLines : public EMenuFileTooLarge {
 public:
  using EMenuFileTooLarge::EMenuFileTooLarge;
};

// Reads the menu file into MenuLines, split into lines (see TStringList::SetText), without the
// blank lines that ScanMenuLines would remove. Raises EFOpenError when it is missing, no
// regular file or unreadable, EMenuFileTooLarge when it holds more than MAX_MENU_FILE_BYTES
// and EMenuFileTooManyLines when more than MAX_MENU_LINES lines that are not blank; MenuLines
// is then left as it was.
void LoadMenuFile(TStringList& MenuLines, const std::string& FileName);
// The second half of LoadMenuFile: the lines of Bytes, the content of FileName, that are not
// blank. Raises EMenuFileTooLarge and EMenuFileTooManyLines as LoadMenuFile does. Bytes is
// taken over (MenuLines keeps it, and its lines are parts of it), not copied.
void SetMenuText(TStringList& MenuLines, std::string Bytes, const std::string& FileName);

// The line number in the file (from 1, blank lines counted) of each line that SetMenuText
// keeps of Bytes, by its index. Kept as the places where the count of blank lines before a
// line grows: a menu without blank lines takes no memory for it.
class TMenuLineNumbers {
 public:
  TMenuLineNumbers() = default;
  explicit TMenuLineNumbers(std::string_view Bytes);
  int operator()(int Index) const;

 private:
  struct TStep {
    int Index;   // the first kept line with
    int Blanks;  // this many blank lines before it
  };
  std::vector<TStep> FSteps;
};

inline constexpr char KEY_CDTITEL[] = "CDTITEL=";
inline constexpr char KEY_EMAIL[] = "EMAIL=";
inline constexpr char KEY_WELKOM[] = "WELKOM=";
inline constexpr char KEY_HOMEPAGE[] = "HOMEPAGE=";
inline constexpr char KEY_SOORT[] = "SOORT=";
inline constexpr char KEY_TITEL[] = "TITEL=";
inline constexpr char KEY_DIRC[] = "DIRC=";
inline constexpr char KEY_EXEC[] = "EXEC=";

// Key test: Key occurs anywhere in Line, exactly, byte for byte. An empty Key is found nowhere.
bool HasKey(std::string_view Line, std::string_view Key);

// Key value: the text of Line from position length(Key) + 1 to its end, counted from the start
// of the line wherever the key test found Key; empty when Line is no longer than Key.
std::string KeyValue(std::string_view Line, std::string_view Key);

// The header key whose value Line sets: the first of CDTITEL=, EMAIL=, WELKOM=, HOMEPAGE= that
// it has; empty when it has none.
std::string_view HeaderKeyOf(std::string_view Line);

struct TMenuHeader {
  std::string CdTitle;
  std::string Email;
  std::string WelcomeSound;
  std::string Homepage;
};

// Sets the defaults, takes the header values out of MenuLines (the last line with a key wins;
// a line with two keys sets the first of CDTITEL=, EMAIL=, WELKOM=, HOMEPAGE=) and removes
// every blank line (nothing left once characters of code 32 or less are stripped).
TMenuHeader ScanMenuLines(TStringList& MenuLines);
