// The description pane's document: any rich text is read, made into the pane's Qt document and
// laid out in a pane 200 pixels wide (offscreen), without a crash or a leak; the time and
// memory limits of each input (scripts/fuzz) make a hang or a blow-up a finding.

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "vcl/RichTextDocument.h"
#include "vcl/RtfReader.h"

// Fontconfig keeps its caches to the end of the process, which the application object lives to.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  const std::optional<TRtfDocument> rtf = ReadRtf(bytes, 1 << 16);
  if (!rtf) return 0;
  const std::atomic<bool> cancel{false};
  QTextDocument document;
  if (!FillTextDocument(document, *rtf, 200, cancel))
    __builtin_trap();  // only a cancelled build stops
  document.setTextWidth(200);
  const QSizeF size = document.documentLayout()->documentSize();
  if (!(size.width() >= 0 && size.height() >= 0)) __builtin_trap();
  return 0;
}
