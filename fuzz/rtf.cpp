// The RTF reader: any bytes give a document or "no rich text", without a crash, a hang or a
// leak; the text it gives is valid UTF-8 within the limit, without line ends.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vcl/RtfReader.h"
#include "vcl/TextDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  constexpr std::size_t limit = 1 << 16;
  const std::optional<TRtfDocument> document = ReadRtf(bytes, limit);
  const std::string_view start = bytes.substr(std::min(bytes.find_first_not_of(" \t\r\n"), Size));
  if (document.has_value() != start.starts_with("{\\rtf")) __builtin_trap();
  if (!document) return 0;
  std::size_t kept = 0;
  for (const TRtfParagraph& paragraph : document->Paragraphs) {
    for (const TRtfRun& run : paragraph.Runs) {
      kept += run.Text.size() + (run.Picture ? run.Picture->Data.size() : 0);
      if (!IsValidUtf8(run.Text) || run.Text.find_first_of("\r\n") != std::string::npos)
        __builtin_trap();
      if (run.Picture && !run.Text.empty()) __builtin_trap();
    }
  }
  if (kept > limit) __builtin_trap();
  return 0;
}
