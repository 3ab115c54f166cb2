#pragma once
// Rich text (RTF), as word processors save it (WordPad, Word, LibreOffice), read into
// paragraphs of formatted runs. Toolkit-free: vcl/ComCtrls puts the result into a description
// pane. The input is untrusted: nesting, output size and time are bounded, and damaged rich
// text gives what can be read of it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TRtfColor {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
  bool operator==(const TRtfColor&) const = default;
};

struct TRtfCharFormat {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int HalfPoints = 24;                 // font size in half points
  std::string FontName;                // UTF-8; empty: the pane's own font
  std::optional<TRtfColor> Color;      // none: the pane's text colour
  std::optional<TRtfColor> Highlight;  // none: no background
  bool operator==(const TRtfCharFormat&) const = default;
};

enum class TRtfAlignment { Left, Center, Right, Justify };

// Lengths in twips (1/1440 inch).
struct TRtfParaFormat {
  TRtfAlignment Alignment = TRtfAlignment::Left;
  int LeftIndent = 0;
  int RightIndent = 0;
  int FirstIndent = 0;  // of the first line, from LeftIndent; negative: a hanging indent
  int SpaceBefore = 0;
  int SpaceAfter = 0;
  std::vector<int> TabStops;
  bool operator==(const TRtfParaFormat&) const = default;
};

// A picture that a pane can show: PNG or JPEG data, at the size the document asks for.
struct TRtfPicture {
  enum class TKind { Png, Jpeg };
  TKind Kind = TKind::Png;
  std::string Data;
  int WidthTwips = 0;  // 0: the picture's own size
  int HeightTwips = 0;
};

struct TRtfRun {
  std::string Text;  // UTF-8; "\t" a tab, U+2028 a line break within the paragraph
  TRtfCharFormat Format;
  std::optional<TRtfPicture> Picture;  // a picture in place of text
};

struct TRtfParagraph {
  TRtfParaFormat Format;
  std::vector<TRtfRun> Runs;
  std::string Text() const;  // the runs' text together
};

struct TRtfDocument {
  std::vector<TRtfParagraph> Paragraphs;
  int DefaultTab = 720;    // twips between the default tab stops
  bool Truncated = false;  // the text went past the limit; the rest was dropped
};

// Groups nested deeper than this share the state of the deepest one.
constexpr int RTF_MAX_DEPTH = 512;

// The document in Bytes, with at most MaxText bytes of text (pictures count); nothing when
// Bytes is no rich text (it does not begin with "{\rtf"). Text after the document's closing
// brace is ignored; a document that ends early ends where its bytes do. Lists keep their
// numbers and bullets as the text the word processor wrote for them; tables read as rows of
// cells separated by tabs; headers, footers, footnotes, the style sheet, document information
// and every "\*" destination that the reader does not know are left out.
std::optional<TRtfDocument> ReadRtf(std::string_view Bytes, std::size_t MaxText = SIZE_MAX);
