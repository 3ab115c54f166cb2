#pragma once
// Rich text (RTF), as word processors save it (WordPad, Word, LibreOffice), read into
// paragraphs of formatted runs, tables and footnotes. Toolkit-free: vcl/ComCtrls puts the
// result into a description pane. The input is untrusted: nesting, output size and time are
// bounded, and damaged rich text gives what can be read of it.

#include <array>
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

enum class TRtfVertical { Baseline, Super, Sub };
// The kind of face a font table names (\froman, \fswiss...): the face to draw with when
// neither the font's name nor its alternative is installed.
enum class TRtfFontFamily { Any, Roman, Swiss, Modern, Script, Decorative };
enum class TRtfCapitals { None, All, Small };

struct TRtfCharFormat {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int HalfPoints = 24;      // font size in half points, 1..3276 (1638 points)
  std::string FontName;     // UTF-8, at most 31 characters; empty: the pane's font
  std::string AltFontName;  // \falt: the face to try next, UTF-8; may be empty
  TRtfFontFamily Family = TRtfFontFamily::Any;
  std::optional<TRtfColor> Color;      // none: the pane's text colour
  std::optional<TRtfColor> Highlight;  // none: no background
  TRtfVertical Vertical = TRtfVertical::Baseline;
  int Raise = 0;  // half points above the baseline (\up), below when negative (\dn)
  TRtfCapitals Capitals = TRtfCapitals::None;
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

// A picture: PNG or JPEG data that a pane can decode, or a picture of another kind (a Windows
// metafile, a bitmap) of which only the size is kept.
struct TRtfPicture {
  enum class TKind { Png, Jpeg, Other };
  TKind Kind = TKind::Png;
  std::string Data;    // empty for Other
  int WidthTwips = 0;  // 0: the picture's own size
  int HeightTwips = 0;
};

struct TRtfRun {
  std::string Text;          // UTF-8; "\t" a tab, U+2028 a line break within the paragraph
  std::uint32_t Format = 0;  // index in TRtfDocument::CharFormats
  std::optional<TRtfPicture> Picture;  // a picture in place of text
};

enum class TRtfCellAlign { Top, Center, Bottom };

struct TRtfCellFormat {
  int RightEdge = 0;              // \cellx: twips from the left margin
  std::array<bool, 4> Borders{};  // top, left, bottom, right
  TRtfCellAlign Align = TRtfCellAlign::Top;
  bool MergeFirst = false;   // \clmgf: the first of cells merged across
  bool Merged = false;       // \clmrg: merged into the cell before it
  bool VMergeFirst = false;  // \clvmgf: the first of cells merged down
  bool VMerged = false;      // \clvmrg: merged into the cell above it
  bool operator==(const TRtfCellFormat&) const = default;
};

struct TRtfRowFormat {
  int Left = 0;  // \trleft: the row's left edge, twips
  std::vector<TRtfCellFormat> Cells;
};

struct TRtfTable {
  std::vector<TRtfRowFormat> Rows;
};

struct TRtfParagraph {
  std::uint32_t Format = 0;  // index in TRtfDocument::ParaFormats
  std::vector<TRtfRun> Runs;
  int Table = -1;            // index in TRtfDocument::Tables, or -1 outside tables
  int Row = 0;               // within the table
  int Cell = 0;              // within the row
  std::string Text() const;  // the runs' text together
};

struct TRtfDocument {
  std::vector<TRtfParagraph> Paragraphs;
  // The footnotes' and endnotes' paragraphs, in the order of their marks; a note's own number
  // is in its text where the document writes one.
  std::vector<TRtfParagraph> Notes;
  std::vector<TRtfTable> Tables;
  // Each format once, shared by the runs and paragraphs that have it.
  std::vector<TRtfCharFormat> CharFormats{TRtfCharFormat()};
  std::vector<TRtfParaFormat> ParaFormats{TRtfParaFormat()};
  int DefaultTab = 720;      // twips between the default tab stops
  int PageTextWidth = 8640;  // twips between the page's margins (\paperw, \margl, \margr)
  bool Truncated = false;    // a limit was reached; the rest was dropped

  // Bytes that show nowhere, though rich text does not mean them to be left out.
  struct TLoss {
    enum class TKind {
      BinaryInText,   // "\binN" data in the text: N bytes that no word processor shows
      BinaryPastEnd,  // "\binN" whose N runs past the end: everything after it
      AfterEnd,       // text after the document's closing brace
      UnclosedGroup,  // the bytes end inside a group that is left out (a font or colour
                      // table, an unknown "\*" destination): everything from where it began
    };
    TKind Kind;
    std::size_t At;     // where they begin, in the bytes
    std::size_t Bytes;  // how many
  };
  std::vector<TLoss> Losses;  // in the order met, at most RTF_MAX_LOSSES

  const TRtfCharFormat& FormatOf(const TRtfRun& Run) const { return CharFormats[Run.Format]; }
  const TRtfParaFormat& FormatOf(const TRtfParagraph& P) const { return ParaFormats[P.Format]; }
};

// Groups nested deeper than this share the state of the deepest one, except what decides
// whether text shows: which destination the text goes to and whether it is hidden.
constexpr int RTF_MAX_DEPTH = 512;
// Beyond these the rest of a document is dropped (Truncated): paragraphs, table cells in all,
// cells of one row (more go into the last cell).
constexpr std::size_t RTF_MAX_PARAGRAPHS = 20000;
constexpr std::size_t RTF_MAX_CELLS = 4000;
constexpr int RTF_MAX_ROW_CELLS = 63;
// Losses beyond this many are not listed one by one.
constexpr std::size_t RTF_MAX_LOSSES = 1000;

// The document in Bytes, with at most MaxText bytes of text (pictures count); nothing when
// Bytes is no rich text: it does not begin with "{\rtf", once blanks, tabs and line ends before
// it are passed over. Text after the document's closing brace is ignored; a document that
// ends early ends where its bytes do. Lists keep their numbers and bullets as the text the
// word processor wrote for them; footnotes and endnotes go to Notes; a nested table's cells
// are parted by tabs, its rows end a paragraph; headers, footers, the style sheet, document
// information, the stand-in text of nested tables and every "\*" destination that the reader
// does not know are left out.
std::optional<TRtfDocument> ReadRtf(std::string_view Bytes, std::size_t MaxText = SIZE_MAX);
