// The menu file reader: any bytes split into lines, scanned for the header values and
// cleared of blank lines, without a crash, a hang or a leak.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/MenuFile.h"
#include "vcl/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TStringList lines;
  lines.SetText(std::string_view(reinterpret_cast<const char*>(Data), Size));
  const int loaded = lines.Count();
  const TMenuHeader header = ScanMenuLines(lines);
  if (lines.Count() > loaded) __builtin_trap();
  for (const auto& line : lines) {
    if (HasKey(line, KEY_SOORT)) (void)KeyValue(line, KEY_SOORT);
    if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) __builtin_trap();
  }
  // A header value is a piece of one line, or a default.
  if (header.Email.size() > Size || header.WelcomeSound.size() > Size) __builtin_trap();
  return 0;
}
