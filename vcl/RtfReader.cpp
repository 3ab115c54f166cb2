/*
 * Reads RTF bytes into a TRtfDocument: paragraphs made of runs, character and paragraph formats
 * kept once each, tables, pictures, notes, and the losses met on the way. TReader walks the bytes
 * once: '{' and '}' save and restore a TState, a backslash goes through Control to Word, which
 * looks the name up in Words(), and plain bytes go through Bytes and Byte, which decode them in
 * the font's code page and pass them on to Char and AppendText. The state's destination decides
 * where text goes: the body's or the notes' output, the font or colour table, picture data, a
 * field instruction, or nowhere. Spend counts kept bytes against MaxText; past it, or past the
 * paragraph and cell limits, Truncated is set and reading stops. ReadRtf checks the header and
 * runs one reader.
 */
#include "vcl/RtfReader.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>
#include <utility>

#include "vcl/CodePages.h"

// Joins the text of every run; a picture's run is pushed with empty text, so it adds nothing.
std::string TRtfParagraph::Text() const {
  std::string text;
  for (const TRtfRun& run : Runs) text += run.Text;
  return text;
}

namespace {

using RtfLoss = TRtfDocument::TLoss::TKind;

// Bytes, Byte and Char all switch on this. A group that sets a destination other than its parent's
// gets EndDestination called for it when it closes.
enum class TDestination {
  Text,              // the document's text
  Note,              // a footnote's or endnote's text
  Skip,              // nothing of it is read
  FontTable,         // font numbers, character sets and names
  FontAlternative,   // the name of the face to try when a font's own is not there
  ColorTable,        // colours, each ended by ';'
  Picture,           // a picture's properties and data
  FieldInstruction,  // what a field computes; only SYMBOL fields are read
};

// What a group holds, and gets back when a group inside it closes.
struct TState {
  // A group opened at most RTF_MAX_DEPTH deep gets a copy of its parent's whole state and gives it
  // back on '}', so every change made inside braces ends with them.
  TDestination Destination = TDestination::Text;
  std::size_t OpenedAt = 0;  // where the group's '{' stands
  bool Ignorable = false;    // the group began with "\*": an unknown destination is skipped
  bool Hidden = false;
  bool HasUpr = false;  // inside \upr: its ANSI text is skipped, its \ud read
  TDestination UprOuter = TDestination::Text;
  bool SkipResult = false;  // the field's result is not shown: its SYMBOL character is
  // Inside \nesttableprops, where Word ends a nested row: its properties are skipped, its
  // \nestrow ends the row in the text (of the body, or of a note) around it.
  bool NestedRow = false;
  // Whether the text around \nesttableprops is the body or a note; it picks the output in which
  // \nestrow ends a paragraph.
  TDestination NestedOuter = TDestination::Text;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  // 24 half-points, that is 12 points; \plain returns to it, and so does \fs with no parameter or
  // one that is not positive.
  int HalfPoints = 24;
  int Font = -1;        // number in the font table; -1: the document's default font
  int Color = 0;        // index in the colour table; 0: automatic
  int Highlight = 0;    // index in the colour table; 0: none
  int UnicodeSkip = 1;  // bytes that stand in for each \uN
  TRtfVertical Vertical = TRtfVertical::Baseline;
  int Raise = 0;
  TRtfCapitals Capitals = TRtfCapitals::None;
  bool InTable = false;  // \intbl: the paragraph belongs to a table cell
  // Cleared by \pard; EndParagraph interns it as the paragraph's format.
  TRtfParaFormat Para;
};

// What a group past RTF_MAX_DEPTH keeps of its state: what decides whether text shows.
struct TDeepState {
  // Because only these fields come back when such a deep group closes, a font, size or style
  // change made inside one stays in force after its '}'.
  TDestination Destination;
  TDestination UprOuter;
  bool Hidden, HasUpr, SkipResult;
};

// Several control words share one kind (all the underline styles, say); Words() maps each name to
// its kind.
enum class TWord {
  // destinations
  FontTable,
  FontAlternative,
  ColorTable,
  Pict,
  ReadableDestination,
  SkippedDestination,
  Footnote,
  FieldInst,
  FieldResult,
  Upr,
  UnicodeDestination,
  // the document
  Ansi,
  Mac,
  Pc,
  Pca,
  AnsiCodePage,
  DefaultFont,
  DefaultTab,
  UnicodeSkip,
  Unicode,
  Bin,
  PaperWidth,
  MarginLeft,
  MarginRight,
  // breaks and special characters
  Par,
  Line,
  Tab,
  Cell,
  Row,
  NestCell,
  NestRow,
  NestedRowProperties,
  Section,
  Page,
  Character,
  NoteMark,
  // paragraph formatting
  Pard,
  Left,
  Center,
  Right,
  Justify,
  LeftIndent,
  RightIndent,
  FirstIndent,
  SpaceBefore,
  SpaceAfter,
  TabStop,
  InTable,
  TableLevel,
  // tables
  RowDefaults,
  RowLeft,
  CellX,
  CellBorder,
  RowBorder,
  BorderStyle,
  NoBorder,
  CellTop,
  CellCenter,
  CellBottom,
  MergeFirst,
  Merged,
  VMergeFirst,
  VMerged,
  // character formatting
  Plain,
  Bold,
  Italic,
  Underline,
  NoUnderline,
  Strike,
  FontSize,
  Font,
  Color,
  Highlight,
  Hidden,
  Super,
  Sub,
  NoSuperSub,
  Up,
  Down,
  Caps,
  SmallCaps,
  // inside the tables and pictures
  Charset,
  FontFamily,
  Red,
  Green,
  Blue,
  Png,
  Jpeg,
  Metafile,
  Bitmap,
  PicWidth,
  PicHeight,
  PicWidthGoal,
  PicHeightGoal,
  PicScaleX,
  PicScaleY,
};

// Value also carries a family word's TRtfFontFamily and the side of a border word: 0 to 3 for a
// cell's top, left, bottom and right, 0 to 5 for a row's, where 4 and 5 are its inner horizontal
// and vertical borders.
struct TWordInfo {
  TWord Kind;
  int Value = 0;  // the character of TWord::Character, the side of a border
};

// Built on the first call as a function-local static. A name that is not in the map is dropped by
// Word, and after "\*" the rest of its group is skipped.
const std::unordered_map<std::string_view, TWordInfo>& Words() {
  static const std::unordered_map<std::string_view, TWordInfo> words = [] {
    std::unordered_map<std::string_view, TWordInfo> w;
    w["fonttbl"] = {TWord::FontTable};
    w["falt"] = {TWord::FontAlternative};
    w["colortbl"] = {TWord::ColorTable};
    w["pict"] = {TWord::Pict};
    // Read even though it begins with "\*": the picture that Word keeps for readers that know
    // pictures (the one in \nonshppict is for those that do not).
    w["shppict"] = {TWord::ReadableDestination};
    w["footnote"] = {TWord::Footnote};
    w["fldinst"] = {TWord::FieldInst};
    w["fldrslt"] = {TWord::FieldResult};
    w["upr"] = {TWord::Upr};
    w["ud"] = {TWord::UnicodeDestination};
    // Not text, or not the document's body text.
    for (auto name : {"stylesheet",
                      "info",
                      "header",
                      "headerl",
                      "headerr",
                      "headerf",
                      "footer",
                      "footerl",
                      "footerr",
                      "footerf",
                      "annotation",
                      "pn",
                      "nonshppict",
                      "xe",
                      "tc",
                      "txe",
                      "rxe",
                      "revtbl",
                      "filetbl",
                      "listtable",
                      "listoverridetable",
                      "objdata",
                      "objclass",
                      "themedata",
                      "colorschememapping",
                      "datastore",
                      "latentstyles",
                      "rsidtbl",
                      "generator",
                      "pgdsctbl",
                      "xmlnstbl",
                      "mmathPr",
                      "template",
                      "userprops",
                      "docvar",
                      "ftnsep",
                      "ftnsepc",
                      "aftnsep",
                      "aftnsepc",
                      "ftncn",
                      "aftncn",
                      "bkmkstart",
                      "bkmkend",
                      "atnid",
                      "atnauthor",
                      "protusertbl",
                      "fontemb",
                      "fontfile",
                      "panose",
                      "keycode",
                      "shpinst",
                      "shptxt",
                      "blipuid"})
      w[name] = {TWord::SkippedDestination};
    // What a reader that knows no nested tables shows in their place.
    w["nonesttables"] = {TWord::SkippedDestination};
    w["ansi"] = {TWord::Ansi};
    w["mac"] = {TWord::Mac};
    w["pc"] = {TWord::Pc};
    w["pca"] = {TWord::Pca};
    // \ansicpgN gives the code page directly; \ansi, \mac, \pc and \pca set fixed pages.
    w["ansicpg"] = {TWord::AnsiCodePage};
    w["deff"] = {TWord::DefaultFont};
    w["deftab"] = {TWord::DefaultTab};
    w["uc"] = {TWord::UnicodeSkip};
    w["u"] = {TWord::Unicode};
    w["bin"] = {TWord::Bin};
    w["paperw"] = {TWord::PaperWidth};
    w["margl"] = {TWord::MarginLeft};
    w["margr"] = {TWord::MarginRight};
    w["par"] = {TWord::Par};
    w["line"] = {TWord::Line};
    w["tab"] = {TWord::Tab};
    w["cell"] = {TWord::Cell};
    w["row"] = {TWord::Row};
    w["nestcell"] = {TWord::NestCell};
    w["nestrow"] = {TWord::NestRow};
    w["nesttableprops"] = {TWord::NestedRowProperties};
    w["sect"] = {TWord::Section};
    w["page"] = {TWord::Page};
    w["chftn"] = {TWord::NoteMark};
    // Word hands the Value of these straight to Char as a Unicode character.
    w["emdash"] = {TWord::Character, 0x2014};
    w["endash"] = {TWord::Character, 0x2013};
    w["bullet"] = {TWord::Character, 0x2022};
    w["lquote"] = {TWord::Character, 0x2018};
    w["rquote"] = {TWord::Character, 0x2019};
    w["ldblquote"] = {TWord::Character, 0x201C};
    w["rdblquote"] = {TWord::Character, 0x201D};
    w["emspace"] = {TWord::Character, 0x2003};
    w["enspace"] = {TWord::Character, 0x2002};
    w["qmspace"] = {TWord::Character, 0x2005};
    w["pard"] = {TWord::Pard};
    w["ql"] = {TWord::Left};
    w["qc"] = {TWord::Center};
    w["qr"] = {TWord::Right};
    w["qj"] = {TWord::Justify};
    w["qd"] = {TWord::Justify};
    w["li"] = {TWord::LeftIndent};
    w["lin"] = {TWord::LeftIndent};
    w["ri"] = {TWord::RightIndent};
    w["rin"] = {TWord::RightIndent};
    w["fi"] = {TWord::FirstIndent};
    w["sb"] = {TWord::SpaceBefore};
    w["sa"] = {TWord::SpaceAfter};
    w["tx"] = {TWord::TabStop};
    w["tb"] = {TWord::TabStop};
    w["intbl"] = {TWord::InTable};
    w["itap"] = {TWord::TableLevel};
    w["trowd"] = {TWord::RowDefaults};
    w["trleft"] = {TWord::RowLeft};
    w["cellx"] = {TWord::CellX};
    // Sides 0 to 3 of a cell; the row words below get 4 added to their Value by Word, which is how
    // Border tells the two apart.
    w["clbrdrt"] = {TWord::CellBorder, 0};
    w["clbrdrl"] = {TWord::CellBorder, 1};
    w["clbrdrb"] = {TWord::CellBorder, 2};
    w["clbrdrr"] = {TWord::CellBorder, 3};
    w["trbrdrt"] = {TWord::RowBorder, 0};
    w["trbrdrl"] = {TWord::RowBorder, 1};
    w["trbrdrb"] = {TWord::RowBorder, 2};
    w["trbrdrr"] = {TWord::RowBorder, 3};
    w["trbrdrh"] = {TWord::RowBorder, 4};
    w["trbrdrv"] = {TWord::RowBorder, 5};
    for (auto name : {"brdrs",        "brdrth",       "brdrsh",        "brdrdb",       "brdrdot",
                      "brdrdash",     "brdrhair",     "brdrdashsm",    "brdrdashd",    "brdrdashdd",
                      "brdrinset",    "brdroutset",   "brdrtriple",    "brdrwavy",     "brdrwavydb",
                      "brdremboss",   "brdrengrave",  "brdrframe",     "brdrtnthsg",   "brdrthtnsg",
                      "brdrtnthtnsg", "brdrtnthmg",   "brdrthtnmg",    "brdrtnthtnmg", "brdrtnthlg",
                      "brdrthtnlg",   "brdrtnthtnlg", "brdrdashdotstr"})
      w[name] = {TWord::BorderStyle};
    w["brdrnone"] = {TWord::NoBorder};
    w["brdrnil"] = {TWord::NoBorder};
    w["clvertalt"] = {TWord::CellTop};
    w["clvertalc"] = {TWord::CellCenter};
    w["clvertalb"] = {TWord::CellBottom};
    w["clmgf"] = {TWord::MergeFirst};
    w["clmrg"] = {TWord::Merged};
    w["clvmgf"] = {TWord::VMergeFirst};
    w["clvmrg"] = {TWord::VMerged};
    w["plain"] = {TWord::Plain};
    w["b"] = {TWord::Bold};
    w["i"] = {TWord::Italic};
    for (auto name : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash",
                      "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash",
                      "ululdbwave", "ulw", "ulwave"})
      w[name] = {TWord::Underline};
    w["ulnone"] = {TWord::NoUnderline};
    w["strike"] = {TWord::Strike};
    w["striked"] = {TWord::Strike};
    w["fs"] = {TWord::FontSize};
    w["f"] = {TWord::Font};
    w["cf"] = {TWord::Color};
    w["highlight"] = {TWord::Highlight};
    w["cb"] = {TWord::Highlight};
    w["chcbpat"] = {TWord::Highlight};
    w["v"] = {TWord::Hidden};
    w["super"] = {TWord::Super};
    w["sub"] = {TWord::Sub};
    w["nosupersub"] = {TWord::NoSuperSub};
    w["up"] = {TWord::Up};
    w["dn"] = {TWord::Down};
    w["caps"] = {TWord::Caps};
    w["scaps"] = {TWord::SmallCaps};
    w["fcharset"] = {TWord::Charset};
    // The family that a font entry names; \fnil, \fbidi and \ftech all mean any family.
    w["fnil"] = {TWord::FontFamily, static_cast<int>(TRtfFontFamily::Any)};
    w["fbidi"] = {TWord::FontFamily, static_cast<int>(TRtfFontFamily::Any)};
    w["ftech"] = {TWord::FontFamily, static_cast<int>(TRtfFontFamily::Any)};
    w["froman"] = {TWord::FontFamily, static_cast<int>(TRtfFontFamily::Roman)};
    w["fswiss"] = {TWord::FontFamily, static_cast<int>(TRtfFontFamily::Swiss)};
    w["fmodern"] = {TWord::FontFamily, static_cast<int>(TRtfFontFamily::Modern)};
    w["fscript"] = {TWord::FontFamily, static_cast<int>(TRtfFontFamily::Script)};
    w["fdecor"] = {TWord::FontFamily, static_cast<int>(TRtfFontFamily::Decorative)};
    w["red"] = {TWord::Red};
    w["green"] = {TWord::Green};
    w["blue"] = {TWord::Blue};
    w["pngblip"] = {TWord::Png};
    w["jpegblip"] = {TWord::Jpeg};
    // Known kinds, so that EndPicture can give them a placeholder of their size; KeepsData keeps
    // data only for PNG and JPEG.
    for (auto name : {"emfblip", "wmetafile", "macpict", "pmmetafile"}) w[name] = {TWord::Metafile};
    for (auto name : {"dibitmap", "wbitmap"}) w[name] = {TWord::Bitmap};
    w["picw"] = {TWord::PicWidth};
    w["pich"] = {TWord::PicHeight};
    w["picwgoal"] = {TWord::PicWidthGoal};
    w["pichgoal"] = {TWord::PicHeightGoal};
    w["picscalex"] = {TWord::PicScaleX};
    w["picscaley"] = {TWord::PicScaleY};
    return w;
  }();
  return words;
}

// ASCII letters only: a control word's name ends at the first character that is not one, and that
// is where its number, if any, begins.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// -1 for anything that is not a hex digit; callers read that as "stop" or "ignore this character".
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One code point to 1 to 4 UTF-8 bytes. For example U+2014 (emdash) gives 0xE2 0x80 0x94:
// 0x2014>>12 is 2, (0x2014>>6)&0x3F is 0, and 0x2014&0x3F is 0x14.
void AppendUtf8(std::string& Out, char32_t c) {
  if (c < 0x80) {
    Out += static_cast<char>(c);
  } else if (c < 0x800) {
    Out += static_cast<char>(0xC0 | (c >> 6));
    Out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    Out += static_cast<char>(0xE0 | (c >> 12));
    Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (c >> 18));
    Out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// What \line becomes: a break inside the paragraph, not the end of it.
constexpr char32_t kLineBreak = 0x2028;
constexpr char32_t kBullet = 0x2022;
constexpr std::size_t kMaxTabStops = 64;
constexpr std::size_t kMaxFontName = 31;         // characters, as Windows allows
constexpr std::size_t kMaxTableEntries = 16384;  // fonts, colours
constexpr std::size_t kMaxFieldInstruction = 256;
constexpr int kMaxHalfPoints = 3276;  // 1638 points, the largest size word processors allow

// One entry of the font table, keyed by its \fN number in FFonts.
struct TFontEntry {
  std::string Name;
  std::string Alternative;
  TRtfFontFamily Family = TRtfFontFamily::Any;
  int Charset = 1;  // DEFAULT_CHARSET: the document's code page
  // Set from the name by SymbolFontOf. Any value but None makes Resolve drop the font name and map
  // the font's bytes through SymbolChar.
  TSymbolFont Symbol = TSymbolFont::None;
};

// Formats kept once: each gets a number the first time it is met.
template <class T>
class TInterned {
 public:
  // Indexes whatever the vector already holds, so those values keep their numbers and a value
  // equal to one of them gets its number back.
  explicit TInterned(std::vector<T>& AValues) : FValues(AValues) {
    for (std::uint32_t i = 0; i < FValues.size(); ++i) FIndex.emplace(Key(FValues[i]), i);
  }
  // Compares with the value returned last, since text usually keeps one format for a while;
  // otherwise a new key gets the next index and its value is appended. Formats A, B, A give 0, 1,
  // 0.
  std::uint32_t Of(const T& Value) {
    if (FLast < FValues.size() && FValues[FLast] == Value) return FLast;
    const auto [it, added] =
        FIndex.try_emplace(Key(Value), static_cast<std::uint32_t>(FValues.size()));
    if (added) FValues.push_back(Value);
    return FLast = it->second;
  }

 private:
  // Two formats get the same key exactly when size, style bits, position, capitals, raise, colours
  // (with a mark for "none"), family and both names all match.
  static std::string Key(const TRtfCharFormat& f) {
    std::string k(reinterpret_cast<const char*>(&f.HalfPoints), sizeof f.HalfPoints);
    k += static_cast<char>(f.Bold | f.Italic << 1 | f.Underline << 2 | f.StrikeOut << 3);
    k += static_cast<char>(f.Vertical);
    k += static_cast<char>(f.Capitals);
    k.append(reinterpret_cast<const char*>(&f.Raise), sizeof f.Raise);
    for (const auto& c : {f.Color, f.Highlight}) {
      k += c ? '1' : '0';
      if (c)
        k += {static_cast<char>(c->Red), static_cast<char>(c->Green), static_cast<char>(c->Blue)};
    }
    k += static_cast<char>(f.Family);
    // Names hold no NUL: it parts them.
    return k + f.FontName + '\0' + f.AltFontName;
  }
  // The six fixed fields first, then every tab stop, so that formats with different numbers of
  // stops give keys of different lengths.
  static std::string Key(const TRtfParaFormat& f) {
    std::vector<int> v = {static_cast<int>(f.Alignment),
                          f.LeftIndent,
                          f.RightIndent,
                          f.FirstIndent,
                          f.SpaceBefore,
                          f.SpaceAfter};
    v.insert(v.end(), f.TabStops.begin(), f.TabStops.end());
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(int));
  }

  std::vector<T>& FValues;
  std::unordered_map<std::string, std::uint32_t> FIndex;
  // Guarded by the size check in Of, so its start value of 0 on an empty vector is never read as a
  // match.
  std::uint32_t FLast = 0;
};

// Where paragraphs go: the body or the notes, each with the table it is in.
struct TOutput {
  std::vector<TRtfParagraph>* Paragraphs = nullptr;
  std::vector<TRtfRun> Runs;  // of the paragraph being read
  // Index in FDocument.Tables of the table being filled, or -1 outside a table; Row and Cell say
  // where its next paragraph goes.
  int Table = -1;
  int Row = 0;
  int Cell = 0;
  // Set by \sect or \page, and cleared by any text, picture or \par.
  bool AfterBreak = false;  // a page or section break ended the last paragraph
};

// Meant for one run: Read moves the document out at its end.
class TReader {
 public:
  // Paragraphs of the body and of the notes go straight into the document's two vectors.
  TReader(std::string_view In, std::size_t MaxText) : FIn(In), FMaxText(MaxText) {
    FBody.Paragraphs = &FDocument.Paragraphs;
    FNote.Paragraphs = &FDocument.Notes;
  }

  // Bytes are read until the input ends or FEnded is set: the document's own group closed, or a
  // limit was reached.
  TRtfDocument Read() {
    while (FPos < FIn.size() && !FEnded) {
      switch (FIn[FPos]) {
        case '{':
          ++FPos;
          OpenGroup();
          break;
        case '}':
          ++FPos;
          CloseGroup();
          break;
        case '\\':
          ++FPos;
          Control();
          break;
        // RTF writers may break lines anywhere; a bare CR or LF is no text.
        case '\r':
        case '\n':
          ++FPos;
          break;
        // Plain bytes up to the next special character go on as one piece, so that Bytes can
        // append plain ASCII in a single step.
        default: {
          std::size_t end = FPos;
          while (end < FIn.size() && FIn[end] != '{' && FIn[end] != '}' && FIn[end] != '\\' &&
                 FIn[end] != '\r' && FIn[end] != '\n')
            ++end;
          Bytes(FIn.substr(FPos, end - FPos));
          FPos = end;
        }
      }
    }
    // Losses are noted first, while FPos and the stack still show where reading stopped.
    NoteLostEnd();
    // A document cut short ends where its bytes do.
    FlushSurrogate();
    // An open note paragraph is ended first and the body's last, so that text cut off inside a
    // note is kept too.
    if (FState.Destination == TDestination::Note) EndParagraph(FNote, false);
    EndParagraph(FBody, false);
    return std::move(FDocument);
  }

 private:
  // ---- Groups ----

  void OpenGroup() {
    FSkip = 0;
    FLead = -1;
    // Past the depth limit FStack no longer grows; the few fields that decide whether text shows
    // are kept in FDeep instead.
    if (FStack.size() >= static_cast<std::size_t>(RTF_MAX_DEPTH)) {
      FDeep.push_back(
          {FState.Destination, FState.UprOuter, FState.Hidden, FState.HasUpr, FState.SkipResult});
    } else {
      FStack.push_back(FState);
      // The position of the '{' just read; NoteLostEnd reports an unclosed group from here.
      FState.OpenedAt = FPos - 1;
    }
    // "\*" counts only as the first thing in a group; the new group inherits everything else.
    FState.Ignorable = false;
    FFormatDirty = true;
  }

  // Deep groups are undone before the stack. A '}' while the stack is empty has no group to close
  // and ends reading.
  void CloseGroup() {
    FSkip = 0;
    FLead = -1;
    const TDestination closing = FState.Destination;
    if (!FDeep.empty()) {
      const TDeepState deep = FDeep.back();
      FDeep.pop_back();
      FState.Destination = deep.Destination;
      FState.UprOuter = deep.UprOuter;
      FState.Hidden = deep.Hidden;
      FState.HasUpr = deep.HasUpr;
      FState.SkipResult = deep.SkipResult;
    } else if (FStack.empty()) {
      FEnded = true;
      return;
    } else {
      FState = std::move(FStack.back());
      FStack.pop_back();
    }
    FFormatDirty = true;
    // A font table entry may end with its group instead of ';'.
    if (closing != FState.Destination || closing == TDestination::FontTable)
      EndDestination(closing);
    // FStack[0] is the state from before the document's '{', so an empty stack means that group
    // has closed.
    if (FStack.empty()) FEnded = true;  // the document's own group has closed
  }

  // Runs for the group that set Closing, after the parent's state is back; a note's open table
  // ends with it.
  void EndDestination(TDestination Closing) {
    switch (Closing) {
      case TDestination::FontTable:
        return CommitFont();
      case TDestination::Picture:
        return EndPicture();
      case TDestination::Note:
        EndParagraph(FNote, false);
        FNote.Table = -1;
        return;
      case TDestination::FieldInstruction:
        return EndFieldInstruction();
      case TDestination::Text:
      case TDestination::Skip:
      case TDestination::ColorTable:
      case TDestination::FontAlternative:
        return;
    }
  }

  // ---- Control words and symbols ----

  void Control() {
    if (FPos >= FIn.size()) return;
    const char c = FIn[FPos];
    if (!IsLetter(c)) {
      ++FPos;
      Symbol(c);
      return;
    }
    const std::size_t start = FPos;
    while (FPos < FIn.size() && IsLetter(FIn[FPos])) ++FPos;
    const std::string_view name = FIn.substr(start, FPos - start);
    bool negative = false, hasParam = false;
    long long value = 0;
    if (FPos + 1 < FIn.size() && FIn[FPos] == '-' && IsDigit(FIn[FPos + 1])) {
      negative = true;
      ++FPos;
    }
    while (FPos < FIn.size() && IsDigit(FIn[FPos])) {
      hasParam = true;
      value = std::min(value * 10 + (FIn[FPos] - '0'), static_cast<long long>(INT_MAX));
      ++FPos;
    }
    if (FPos < FIn.size() && FIn[FPos] == ' ') ++FPos;
    Word(name, hasParam, static_cast<int>(negative ? -value : value));
  }

  void Symbol(char c) {
    if (c == '\'') {
      const int high = FPos < FIn.size() ? HexValue(FIn[FPos]) : -1;
      const int low = FPos + 1 < FIn.size() ? HexValue(FIn[FPos + 1]) : -1;
      if (high < 0 || low < 0) return;
      FPos += 2;
      if (FSkip > 0) {
        --FSkip;
        return;
      }
      Byte(static_cast<unsigned char>(high * 16 + low));
      return;
    }
    FSkip = 0;
    switch (c) {
      case '*':
        FState.Ignorable = true;
        return;
      // A double-byte character's second byte may be one of these.
      case '\\':
      case '{':
      case '}':
        Bytes(std::string_view(&c, 1));
        return;
      case '~':
        Char(0x00A0);
        return;
      case '_':
        Char(0x2011);
        return;
      case '\r':
      case '\n':
        // A backslash before a line end is a paragraph mark, as \par is.
        Word("par", false, 0);
        return;
      case '\t':
        Char('\t');
        return;
      default:
        return;  // \- optional hyphen, \| and \: of formulas and indexes
    }
  }

  // An unknown word after "\*" skips its group. A known one after "\*" is skipped too, unless it
  // is a destination this reader reads.
  void Word(std::string_view Name, bool HasParam, int Param) {
    FSkip = 0;
    FLead = -1;  // a lead byte that a control word follows has lost its character
    const auto found = Words().find(Name);
    if (found == Words().end()) {
      if (FState.Ignorable) Skip();  // an unknown "\*" destination
      FState.Ignorable = false;
      return;
    }
    const TWordInfo info = found->second;
    if (FState.Ignorable && info.Kind != TWord::ReadableDestination &&
        info.Kind != TWord::UnicodeDestination && info.Kind != TWord::FieldInst &&
        info.Kind != TWord::Footnote && info.Kind != TWord::FontAlternative &&
        info.Kind != TWord::NestedRowProperties) {
      FState.Ignorable = false;
      Skip();
      return;
    }
    FState.Ignorable = false;
    // \b and \b1 turn a style on, \b0 turns it off.
    const bool on = !HasParam || Param != 0;
    TState& s = FState;
    TRtfParaFormat& para = s.Para;
    switch (info.Kind) {
      case TWord::FontTable:
        s.Destination = TDestination::FontTable;
        break;
      case TWord::FontAlternative:
        if (s.Destination != TDestination::FontTable) {
          Skip();
          break;
        }
        s.Destination = TDestination::FontAlternative;
        FFontLead = -1;
        break;
      case TWord::ColorTable:
        s.Destination = TDestination::ColorTable;
        break;
      case TWord::Pict:
        s.Destination = TDestination::Picture;
        FPicture = {};
        break;
      case TWord::ReadableDestination:
        break;
      case TWord::SkippedDestination:
        Skip();
        break;
      // FNotes counts the notes begun so far; NoteMark shows the next number in the body and the
      // current one inside the note.
      case TWord::Footnote:
        // A note inside a note is read as part of it.
        if (s.Destination != TDestination::Text) break;
        FlushSurrogate();
        ++FNotes;
        s.Destination = TDestination::Note;
        FNote.Runs.clear();
        FNote.Table = -1;
        break;
      // Outside text the field instruction is not read, and its group stays in the destination it
      // inherited.
      case TWord::FieldInst:
        if (!InText()) break;
        s.Destination = TDestination::FieldInstruction;
        FFieldInstruction.clear();
        break;
      // EndFieldInstruction sets SkipResult on the field's group after its \fldinst group closes,
      // so the sibling \fldrslt group inherits it and is skipped.
      case TWord::FieldResult:
        if (s.SkipResult) Skip();
        break;
      case TWord::Upr:
        s.UprOuter = s.Destination;
        s.HasUpr = true;
        Skip();  // its first group is the text for readers without Unicode
        break;
      case TWord::UnicodeDestination:
        if (s.HasUpr) s.Destination = s.UprOuter;
        break;
      case TWord::Ansi:
        FCodePage = 1252;
        break;
      case TWord::Mac:
        FCodePage = 10000;
        break;
      case TWord::Pc:
        FCodePage = 437;
        break;
      case TWord::Pca:
        FCodePage = 850;
        break;
      // Marks the format dirty so that Resolve works out FTextCodePage again with the new page.
      case TWord::AnsiCodePage:
        if (HasParam) FCodePage = Param;
        FFormatDirty = true;
        break;
      case TWord::DefaultFont:
        if (HasParam) FDefaultFont = Param;
        break;
      case TWord::DefaultTab:
        if (HasParam && Param > 0) FDocument.DefaultTab = Param;
        break;
      // The width is worked out again after each of the three words, so they may come in any
      // order. Only a result from 1440 to 31680 twips is kept; the defaults give 12240-1800-1800 =
      // 8640.
      case TWord::PaperWidth:
        FPaper[0] = Param;
        PageWidth();
        break;
      case TWord::MarginLeft:
        FPaper[1] = Param;
        PageWidth();
        break;
      case TWord::MarginRight:
        FPaper[2] = Param;
        PageWidth();
        break;
      case TWord::UnicodeSkip:
        if (HasParam && Param >= 0) s.UnicodeSkip = Param;
        break;
      // A negative parameter is a signed 16-bit value: -3913 becomes 61623 (U+F0B7). The
      // UnicodeSkip bytes that follow stand in for the character and are dropped.
      case TWord::Unicode:
        if (!HasParam) break;
        UnicodeChar(Param < 0 ? Param + 65536 : Param);
        FSkip = s.UnicodeSkip;
        break;
      case TWord::Bin:
        Binary(HasParam ? Param : 0);
        break;
      case TWord::Par: {
        if (!InText()) break;
        TOutput& out = Out();
        // A \par right after a page or section break ends no further, empty paragraph.
        if (!(out.Runs.empty() && out.AfterBreak)) EndParagraph(out, true);
        out.AfterBreak = false;
        break;
      }
      case TWord::Line:
        Char(kLineBreak);
        break;
      case TWord::Tab:
        Char('\t');
        break;
      case TWord::NestCell:
        Char('\t');
        break;  // a table inside a cell: its cells by tabs
      // Outside \nesttableprops, \nestrow ends the current paragraph as a cell's. Inside it the
      // destination is Skip, so InText is false and the paragraph of the output that NestedOuter
      // names is ended instead.
      case TWord::NestRow:
        if (InText()) EndParagraph(Out(), true, true);
        if (s.NestedRow)
          EndParagraph(s.NestedOuter == TDestination::Note ? FNote : FBody, true, true);
        break;
      // Only sets NestedRow when met in text; the group itself is always skipped.
      case TWord::NestedRowProperties:
        if (InText()) {
          s.NestedRow = true;
          s.NestedOuter = s.Destination;
        }
        Skip();
        break;
      case TWord::Cell:
        EndCell();
        break;
      case TWord::Row:
        EndRow();
        break;
      // A break with no text before it changes nothing; otherwise it ends the paragraph, and
      // AfterBreak keeps the next \par from adding an empty one.
      case TWord::Section:
      case TWord::Page: {
        if (!InText() || Out().Runs.empty()) break;
        EndParagraph(Out(), false);
        Out().AfterBreak = true;
        break;
      }
      case TWord::Character:
        Char(static_cast<char32_t>(info.Value));
        break;
      case TWord::NoteMark:
        if (InText()) {
          const int number = s.Destination == TDestination::Note ? FNotes : FNotes + 1;
          for (char c : std::to_string(number)) Char(static_cast<char32_t>(c));
        }
        break;
      // Also leaves the table: a paragraph needs \intbl or \itapN after \pard to stay in one.
      case TWord::Pard:
        para = {};
        s.InTable = false;
        break;
      case TWord::Left:
        para.Alignment = TRtfAlignment::Left;
        break;
      case TWord::Center:
        para.Alignment = TRtfAlignment::Center;
        break;
      case TWord::Right:
        para.Alignment = TRtfAlignment::Right;
        break;
      case TWord::Justify:
        para.Alignment = TRtfAlignment::Justify;
        break;
      case TWord::LeftIndent:
        para.LeftIndent = Param;
        break;
      case TWord::RightIndent:
        para.RightIndent = Param;
        break;
      case TWord::FirstIndent:
        para.FirstIndent = Param;
        break;
      case TWord::SpaceBefore:
        para.SpaceBefore = Param;
        break;
      case TWord::SpaceAfter:
        para.SpaceAfter = Param;
        break;
      case TWord::TabStop:
        if (para.TabStops.size() < kMaxTabStops) para.TabStops.push_back(Param);
        break;
      case TWord::InTable:
        s.InTable = true;
        break;
      case TWord::TableLevel:
        s.InTable = Param > 0;
        break;
      // \trowd starts a new row definition; EndRow copies it onto the row that the next \row ends.
      case TWord::RowDefaults:
        FRowDef = {};
        FCellDef = {};
        FRowBorders = {};
        FBorderSide = -1;
        break;
      case TWord::RowLeft:
        FRowDef.Left = Param;
        break;
      // The row's outer borders are added to each cell as its \cellx closes it, so row border
      // words count only for cells defined after them. Cells past RTF_MAX_ROW_CELLS are dropped.
      case TWord::CellX:
        FCellDef.RightEdge = Param;
        for (int side = 0; side < 4; ++side) FCellDef.Borders[side] |= FRowBorders[side];
        if (FRowDef.Cells.size() < static_cast<std::size_t>(RTF_MAX_ROW_CELLS))
          FRowDef.Cells.push_back(FCellDef);
        FCellDef = {};
        FBorderSide = -1;
        break;
      case TWord::CellBorder:
        FBorderSide = info.Value;
        break;
      case TWord::RowBorder:
        FBorderSide = 4 + info.Value;
        break;
      case TWord::BorderStyle:
        Border(true);
        break;
      case TWord::NoBorder:
        Border(false);
        break;
      case TWord::CellTop:
        FCellDef.Align = TRtfCellAlign::Top;
        break;
      case TWord::CellCenter:
        FCellDef.Align = TRtfCellAlign::Center;
        break;
      case TWord::CellBottom:
        FCellDef.Align = TRtfCellAlign::Bottom;
        break;
      case TWord::MergeFirst:
        FCellDef.MergeFirst = true;
        break;
      case TWord::Merged:
        FCellDef.Merged = true;
        break;
      case TWord::VMergeFirst:
        FCellDef.VMergeFirst = true;
        break;
      case TWord::VMerged:
        FCellDef.VMerged = true;
        break;
      // Resets only the character formatting to TState's defaults; destination, paragraph format,
      // UnicodeSkip and the table state stay.
      case TWord::Plain: {
        const TState plain;
        s.Bold = s.Italic = s.Underline = s.StrikeOut = s.Hidden = false;
        s.HalfPoints = plain.HalfPoints;
        s.Font = plain.Font;
        s.Color = plain.Color;
        s.Highlight = plain.Highlight;
        s.Vertical = plain.Vertical;
        s.Raise = plain.Raise;
        s.Capitals = plain.Capitals;
        FFormatDirty = true;
        break;
      }
      case TWord::Bold:
        Set(s.Bold, on);
        break;
      case TWord::Italic:
        Set(s.Italic, on);
        break;
      case TWord::Underline:
        Set(s.Underline, on);
        break;
      case TWord::NoUnderline:
        Set(s.Underline, false);
        break;
      case TWord::Strike:
        Set(s.StrikeOut, on);
        break;
      case TWord::Hidden:
        Set(s.Hidden, on);
        break;
      case TWord::Super:
        Set(s.Vertical, on ? TRtfVertical::Super : TRtfVertical::Baseline);
        break;
      case TWord::Sub:
        Set(s.Vertical, on ? TRtfVertical::Sub : TRtfVertical::Baseline);
        break;
      case TWord::NoSuperSub:
        Set(s.Vertical, TRtfVertical::Baseline);
        break;
      // With no parameter both raise and lower by 6 half-points.
      case TWord::Up:
        Set(s.Raise, std::clamp(HasParam ? Param : 6, 0, kMaxHalfPoints));
        break;
      case TWord::Down:
        Set(s.Raise, -std::clamp(HasParam ? Param : 6, 0, kMaxHalfPoints));
        break;
      case TWord::Caps:
        Set(s.Capitals, on ? TRtfCapitals::All : TRtfCapitals::None);
        break;
      case TWord::SmallCaps:
        Set(s.Capitals, on ? TRtfCapitals::Small : TRtfCapitals::None);
        break;
      // \fs0 or no number gives 24; \fs5000 is clamped to 3276.
      case TWord::FontSize:
        Set(s.HalfPoints, HasParam && Param > 0 ? std::min(Param, kMaxHalfPoints) : 24);
        break;
      // In the font table \fN starts a new entry, so the entry before is committed first even when
      // it had no ';'.
      case TWord::Font:
        if (s.Destination == TDestination::FontTable) {
          CommitFont();
          FPendingFont = Param;
        } else {
          Set(s.Font, Param);
        }
        break;
      case TWord::Color:
        Set(s.Color, Param);
        break;
      case TWord::Highlight:
        Set(s.Highlight, Param);
        break;
      case TWord::Charset:
        FPendingCharset = Param;
        break;
      case TWord::FontFamily:
        if (s.Destination == TDestination::FontTable)
          FPendingFamily = static_cast<TRtfFontFamily>(info.Value);
        break;
      // FColorParts tells an entry with any part given apart from an empty one, which CommitColor
      // stores as the automatic colour.
      case TWord::Red:
        FColorPart[0] = Param, FColorParts = true;
        break;
      case TWord::Green:
        FColorPart[1] = Param, FColorParts = true;
        break;
      case TWord::Blue:
        FColorPart[2] = Param, FColorParts = true;
        break;
      case TWord::Png:
        FPicture.Kind = TPictureKind::Png;
        break;
      case TWord::Jpeg:
        FPicture.Kind = TPictureKind::Jpeg;
        break;
      case TWord::Metafile:
        FPicture.Kind = TPictureKind::Metafile;
        break;
      case TWord::Bitmap:
        FPicture.Kind = TPictureKind::Bitmap;
        break;
      case TWord::PicWidth:
        FPicture.Width = Param;
        break;
      case TWord::PicHeight:
        FPicture.Height = Param;
        break;
      case TWord::PicWidthGoal:
        FPicture.WidthGoal = Param;
        break;
      case TWord::PicHeightGoal:
        FPicture.HeightGoal = Param;
        break;
      case TWord::PicScaleX:
        FPicture.ScaleX = Param;
        break;
      case TWord::PicScaleY:
        FPicture.ScaleY = Param;
        break;
    }
  }

  // Any change to the character format marks it dirty, so the next text resolves its format again.
  template <class T>
  void Set(T& Field, T Value) {
    Field = Value;
    FFormatDirty = true;
  }

  // Lasts to the end of the group: closing it restores the parent's destination.
  void Skip() { FState.Destination = TDestination::Skip; }
  bool InText() const {
    return FState.Destination == TDestination::Text || FState.Destination == TDestination::Note;
  }
  TOutput& Out() { return FState.Destination == TDestination::Note ? FNote : FBody; }

  // Text width in twips: paper width less both margins.
  void PageWidth() {
    const long long width = static_cast<long long>(FPaper[0]) - FPaper[1] - FPaper[2];
    if (width >= 1440 && width <= 31680) FDocument.PageTextWidth = static_cast<int>(width);
  }

  // FBorderSide is the side named by the last \clbrdr or \trbrdr word; a style word turns that
  // side on and \brdrnone off. The inner horizontal border sets top and bottom, the inner vertical
  // one left and right.
  void Border(bool On) {
    if (FBorderSide < 0) return;
    if (FBorderSide < 4) {
      FCellDef.Borders[static_cast<std::size_t>(FBorderSide)] = On;
      return;
    }
    // Row borders: top, left, bottom, right, the inner horizontal and vertical ones.
    switch (FBorderSide - 4) {
      case 0:
        FRowBorders[0] = On;
        break;
      case 1:
        FRowBorders[1] = On;
        break;
      case 2:
        FRowBorders[2] = On;
        break;
      case 3:
        FRowBorders[3] = On;
        break;
      case 4:
        FRowBorders[0] = FRowBorders[2] = On;
        break;
      case 5:
        FRowBorders[1] = FRowBorders[3] = On;
        break;
      default:
        break;
    }
  }

  // \binN: N bytes of data follow as they are.
  void Binary(int Count) {
    const std::size_t wanted = static_cast<std::size_t>(std::max(Count, 0));
    const std::size_t n = std::min(wanted, FIn.size() - FPos);
    if (wanted > n)
      NoteLoss(RtfLoss::BinaryPastEnd, FPos, n);
    else if (n > 0 &&
             (FState.Destination == TDestination::Text || FState.Destination == TDestination::Note))
      NoteLoss(RtfLoss::BinaryInText, FPos, n);
    if (FState.Destination == TDestination::Picture) AddPictureData(FIn.substr(FPos, n), false);
    FPos += n;
  }

  // At most RTF_MAX_LOSSES are kept; later ones are dropped.
  void NoteLoss(RtfLoss Kind, std::size_t At, std::size_t Bytes) {
    if (FDocument.Losses.size() < RTF_MAX_LOSSES) FDocument.Losses.push_back({Kind, At, Bytes});
  }

  // What the end of the bytes leaves unseen: text after the document's closing brace, or, when
  // the bytes end before it, the rest of a group that shows nothing and is never closed.
  void NoteLostEnd() {
    if (FDocument.Truncated) return;  // said already
    if (FEnded) {
      // Blanks and the NUL that some programs end a file with are no text.
      const std::size_t text = FIn.find_first_not_of(std::string_view(" \t\r\n\f\v\0", 7), FPos);
      if (text != std::string_view::npos) NoteLoss(RtfLoss::AfterEnd, text, FIn.size() - text);
      return;
    }
    const auto shows = [](TDestination D) {
      return D == TDestination::Text || D == TDestination::Note || D == TDestination::Picture;
    };
    // FStack[0] is the state outside the document, FStack[1] its own group's.
    for (std::size_t level = 2; level <= FStack.size(); ++level) {
      const TState& group = level < FStack.size() ? FStack[level] : FState;
      if (!shows(group.Destination)) {
        NoteLoss(RtfLoss::UnclosedGroup, group.OpenedAt, FIn.size() - group.OpenedAt);
        return;
      }
    }
  }

  // ---- Text ----

  // Plain bytes of the current destination.
  void Bytes(std::string_view Text) {
    if (FSkip > 0) {
      const std::size_t skipped = std::min(static_cast<std::size_t>(FSkip), Text.size());
      FSkip -= static_cast<int>(skipped);
      Text.remove_prefix(skipped);
    }
    if (Text.empty()) return;
    if (FState.Ignorable) {  // "\*" followed by text: no destination we know
      FState.Ignorable = false;
      Skip();
    }
    switch (FState.Destination) {
      case TDestination::Text:
      case TDestination::Note: {
        if (FState.Hidden) return;
        Resolve();
        // Printable ASCII in a text font with no lead byte waiting means the same in every code
        // page, so it is appended whole; anything else goes byte by byte.
        const bool plainAscii =
            FTextSymbol == TSymbolFont::None && FLead < 0 &&
            std::all_of(Text.begin(), Text.end(), [](char c) {
              return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
            });
        if (plainAscii) {
          FlushSurrogate();
          return AppendText(Text);
        }
        for (char c : Text) Byte(static_cast<unsigned char>(c));
        return;
      }
      case TDestination::FontTable:
      case TDestination::FontAlternative:
      case TDestination::ColorTable:
        for (char c : Text) Byte(static_cast<unsigned char>(c));
        return;
      // Kept up to kMaxFieldInstruction bytes; more are dropped.
      case TDestination::FieldInstruction:
        FFieldInstruction.append(Text.substr(
            0, kMaxFieldInstruction - std::min(kMaxFieldInstruction, FFieldInstruction.size())));
        return;
      case TDestination::Picture:
        AddPictureData(Text, true);
        return;
      case TDestination::Skip:
        return;
    }
  }

  // A byte of CodePage as a character, or 0 while it waits for a double-byte character's
  // second byte (kept in Lead).
  static char32_t Decode(int CodePage, unsigned char b, int& Lead) {
    if (Lead >= 0) {
      const char32_t c = DoubleByteChar(CodePage, static_cast<unsigned char>(Lead), b);
      Lead = -1;
      return c;
    }
    if (b < 0x80) return b;
    if (IsLeadByte(CodePage, b)) {
      Lead = b;
      return 0;
    }
    return SingleByteChar(CodePage, b);
  }

  // One byte of text, in the code page of its font.
  void Byte(unsigned char b) {
    switch (FState.Destination) {
      case TDestination::Text:
      case TDestination::Note: {
        if (FState.Hidden) return;
        Resolve();
        if (FTextSymbol != TSymbolFont::None) {
          const char32_t c = SymbolChar(FTextSymbol, b);
          return Char(c ? c : CodePageChar(1252, b));
        }
        if (const char32_t c = Decode(FTextCodePage, b, FLead)) Char(c);
        return;
      }
      case TDestination::FontTable:
      case TDestination::FontAlternative: {
        // A ';' ends the font's entry; inside \falt it is part of the name.
        if (b == ';' && FFontLead < 0 && FState.Destination == TDestination::FontTable)
          return CommitFont();
        // A symbol font's name is written in letters, not in its symbols.
        const int page = FontCodePage(FPendingCharset);
        if (const char32_t c = Decode(page == CP_SYMBOL ? FCodePage : page, b, FFontLead))
          AppendFontName(c);
        return;
      }
      case TDestination::ColorTable:
        if (b == ';') CommitColor();
        return;
      // Goes through Bytes again, which caps the instruction's length.
      case TDestination::FieldInstruction:
        return Bytes(std::string_view(reinterpret_cast<const char*>(&b), 1));
      case TDestination::Picture: {
        const char c = static_cast<char>(b);
        return AddPictureData(std::string_view(&c, 1), false);
      }
      case TDestination::Skip:
        return;
    }
  }

  void UnicodeChar(int Code) {
    if (Code >= 0xD800 && Code <= 0xDBFF) {
      FlushSurrogate();
      FHighSurrogate = Code;
      return;
    }
    char32_t c = static_cast<char32_t>(Code);
    if (Code >= 0xDC00 && Code <= 0xDFFF) {
      c = FHighSurrogate ? 0x10000 + ((FHighSurrogate - 0xD800) << 10) + (Code - 0xDC00) : 0xFFFD;
      FHighSurrogate = 0;
    }
    if (c == 0 || c > 0x10FFFF) return;
    if (InText() && c >= 0xE000 && c <= 0xF8FF) {
      Resolve();
      // A symbol font's characters, as Word writes them: U+F0xx for byte xx. List bullets
      // are written so in text fonts too, as Symbol's.
      if (c >= 0xF020 && c <= 0xF0FF) {
        const TSymbolFont font =
            FTextSymbol != TSymbolFont::None ? FTextSymbol : TSymbolFont::Symbol;
        if (const char32_t mapped = SymbolChar(font, c & 0xFF)) c = mapped;
      } else if (FTextSymbol == TSymbolFont::OpenSymbol) {
        c = kBullet;  // its private characters are bullets of many shapes
      }
    }
    Char(c);
  }

  // A high surrogate not followed at once by a low one stands for nothing.
  void FlushSurrogate() {
    if (!FHighSurrogate) return;
    FHighSurrogate = 0;
    Char(0xFFFD);
  }

  // One character of the current destination.
  void Char(char32_t c) {
    if (c < 0x20 && c != '\t') return;  // control characters show as nothing
    FlushSurrogate();
    switch (FState.Destination) {
      case TDestination::Text:
      case TDestination::Note: {
        if (FState.Hidden) return;
        std::string utf8;
        AppendUtf8(utf8, c);
        return AppendText(utf8);
      }
      case TDestination::FontTable:
      case TDestination::FontAlternative:
        return AppendFontName(c);
      case TDestination::FieldInstruction: {
        std::string utf8;
        AppendUtf8(utf8, c);
        return Bytes(utf8);
      }
      case TDestination::ColorTable:
      case TDestination::Picture:
      case TDestination::Skip:
        return;
    }
  }

  // To the font's name, or to its alternative's inside \falt.
  void AppendFontName(char32_t c) {
    const bool alternative = FState.Destination == TDestination::FontAlternative;
    std::size_t& length = alternative ? FFontAltLength : FFontNameLength;
    if (length >= kMaxFontName) return;
    ++length;
    AppendUtf8(alternative ? FFontAlt : FFontName, c);
  }

  // Counts Bytes against the limit; false, and the document ends, past it.
  bool Spend(std::size_t Bytes) {
    if (FDocument.Truncated) return false;
    if (FText + Bytes > FMaxText) {
      FDocument.Truncated = true;
      FEnded = true;
      return false;
    }
    FText += Bytes;
    return true;
  }

  // A new run starts when the format index changes or the last run is a picture; otherwise the
  // text joins the last run.
  void AppendText(std::string_view Utf8) {
    if (!Spend(Utf8.size())) return;
    TOutput& out = Out();
    out.AfterBreak = false;
    Resolve();
    if (out.Runs.empty() || out.Runs.back().Picture || out.Runs.back().Format != FFormatIndex)
      out.Runs.push_back({std::string(), FFormatIndex, std::nullopt});
    out.Runs.back().Text.append(Utf8);
  }

  // The format of text written now, worked out again after a change.
  void Resolve() {
    if (!FFormatDirty) return;
    FFormatDirty = false;
    const int number = FState.Font >= 0 ? FState.Font : FDefaultFont;
    const auto font = FFonts.find(number);
    const int charset = font != FFonts.end() ? font->second.Charset : 1;
    const int page = FontCodePage(charset);
    FTextSymbol = font != FFonts.end() ? font->second.Symbol : TSymbolFont::None;
    // A symbol font that is none of those we know reads as Windows-1252 in its own font.
    FTextCodePage = page == CP_SYMBOL ? 1252 : page;
    TRtfCharFormat format;
    format.Bold = FState.Bold;
    format.Italic = FState.Italic;
    format.Underline = FState.Underline;
    format.StrikeOut = FState.StrikeOut;
    format.HalfPoints = FState.HalfPoints;
    // A symbol font's characters become standard ones, which any font shows.
    if (font != FFonts.end() && FTextSymbol == TSymbolFont::None) {
      format.FontName = font->second.Name;
      format.AltFontName = font->second.Alternative;
      format.Family = font->second.Family;
    }
    format.Color = TableColor(FState.Color);
    format.Highlight = TableColor(FState.Highlight);
    format.Vertical = FState.Vertical;
    format.Raise = FState.Raise;
    format.Capitals = FState.Capitals;
    FFormatIndex = FCharFormats.Of(format);
  }

  // CharsetCodePage giving 0 means the charset names no page of its own, so the document's is
  // used.
  int FontCodePage(int Charset) const {
    const int page = CharsetCodePage(Charset);
    return page ? page : FCodePage;
  }

  // Index 0 and indices past the table give no colour; an entry that was empty in the table also
  // gives none.
  std::optional<TRtfColor> TableColor(int Index) const {
    if (Index <= 0 || static_cast<std::size_t>(Index) >= FColors.size()) return std::nullopt;
    return FColors[static_cast<std::size_t>(Index)];
  }

  // Ends the paragraph of Out; with Always, also one without text (an empty line). In a
  // table (or with InCell) it goes to the cell being read.
  void EndParagraph(TOutput& Out, bool Always, bool InCell = false) {
    if (Out.Runs.empty() && !Always) return;
    // A paragraph counts as one byte of text; the one that a limit cut short keeps its text.
    if (Out.Paragraphs->size() >= RTF_MAX_PARAGRAPHS ||
        (!FDocument.Truncated && !Spend(1) && Out.Runs.empty())) {
      FDocument.Truncated = true;
      FEnded = true;
      Out.Runs.clear();
      return;
    }
    TRtfParagraph paragraph{FParaFormats.Of(FState.Para), std::move(Out.Runs)};
    Out.Runs.clear();
    if (FState.InTable || InCell) {
      if (Out.Table < 0) {
        Out.Table = static_cast<int>(FDocument.Tables.size());
        FDocument.Tables.emplace_back();
        Out.Row = Out.Cell = 0;
      }
      paragraph.Table = Out.Table;
      paragraph.Row = Out.Row;
      paragraph.Cell = Out.Cell;
    } else {
      Out.Table = -1;  // a paragraph outside ends the table
    }
    Out.Paragraphs->push_back(std::move(paragraph));
  }

  // Every cell counts toward RTF_MAX_CELLS over the whole document. Past RTF_MAX_ROW_CELLS-1 the
  // index stays, so later cells of the row share the last one.
  void EndCell() {
    if (!InText()) return;
    TOutput& out = Out();
    EndParagraph(out, true, true);
    if (++FCells > RTF_MAX_CELLS) {
      FDocument.Truncated = true;
      FEnded = true;
    }
    if (out.Cell < RTF_MAX_ROW_CELLS - 1) ++out.Cell;
  }

  // The row takes the last row definition read; a row before any cell paragraph has no table and
  // is ignored.
  void EndRow() {
    if (!InText()) return;
    TOutput& out = Out();
    if (!out.Runs.empty()) EndParagraph(out, false, true);
    if (out.Table < 0) return;  // a row without cells
    std::vector<TRtfRowFormat>& rows = FDocument.Tables[static_cast<std::size_t>(out.Table)].Rows;
    if (rows.size() <= static_cast<std::size_t>(out.Row))
      rows.resize(static_cast<std::size_t>(out.Row) + 1);
    rows[static_cast<std::size_t>(out.Row)] = FRowDef;
    ++out.Row;
    out.Cell = 0;
  }

  // ---- Tables of the document ----

  void CommitFont() {
    const auto trimmed = [](const std::string& Name) {
      const auto first = Name.find_first_not_of(' ');
      const auto last = Name.find_last_not_of(' ');
      return first == std::string::npos ? std::string() : Name.substr(first, last - first + 1);
    };
    if (FPendingFont != INT_MIN &&
        (FFonts.size() < kMaxTableEntries || FFonts.contains(FPendingFont))) {
      TFontEntry& entry = FFonts[FPendingFont];
      entry.Name = trimmed(FFontName);
      entry.Alternative = trimmed(FFontAlt);
      entry.Family = FPendingFamily;
      entry.Charset = FPendingCharset;
      entry.Symbol = SymbolFontOf(entry.Name);
      FFormatDirty = true;
    }
    FPendingFont = INT_MIN;
    FPendingCharset = 1;
    FPendingFamily = TRtfFontFamily::Any;
    FFontName.clear();
    FFontNameLength = 0;
    FFontAlt.clear();
    FFontAltLength = 0;
    FFontLead = -1;
  }

  // Each ';' adds exactly one entry, so \cfN finds the Nth. Parts are clamped to 0..255.
  void CommitColor() {
    if (FColors.size() < kMaxTableEntries) {
      if (FColorParts)
        FColors.push_back(TRtfColor{static_cast<std::uint8_t>(std::clamp(FColorPart[0], 0, 255)),
                                    static_cast<std::uint8_t>(std::clamp(FColorPart[1], 0, 255)),
                                    static_cast<std::uint8_t>(std::clamp(FColorPart[2], 0, 255))});
      else
        FColors.push_back(std::nullopt);  // the automatic colour
    }
    FColorPart[0] = FColorPart[1] = FColorPart[2] = 0;
    FColorParts = false;
    FFormatDirty = true;
  }

  // ---- Fields ----

  // SYMBOL n [\f "font"] [\u]: the character n, of the font when it is a symbol font.
  void EndFieldInstruction() {
    std::string_view text = FFieldInstruction;
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos || text.substr(start).rfind("SYMBOL", 0) != 0) return;
    text.remove_prefix(start + 6);
    const auto digits = text.find_first_not_of(' ');
    if (digits == std::string_view::npos) return;
    text.remove_prefix(digits);
    long long code = 0;
    std::size_t i = 0;
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    for (i = hex ? 2 : 0; i < text.size() && code <= 0x10FFFF; ++i) {
      const int v = HexValue(text[i]);
      if (v < 0 || (!hex && v > 9)) break;
      code = code * (hex ? 16 : 10) + v;
    }
    if (code <= 0 || code > 0x10FFFF) return;
    std::string font;
    if (const auto f = text.find("\\f", i); f != std::string_view::npos) {
      std::string_view rest = text.substr(f + 2);
      rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
      if (rest.starts_with('"')) {
        rest.remove_prefix(1);
        font = rest.substr(0, rest.find('"'));
      } else {
        font = rest.substr(0, rest.find(' '));
      }
    }
    const bool unicode = text.find("\\u", i) != std::string_view::npos;
    char32_t c = static_cast<char32_t>(code);
    const TSymbolFont symbol = SymbolFontOf(font);
    if (symbol != TSymbolFont::None && (code < 0x100 || (code >= 0xF020 && code <= 0xF0FF))) {
      c = SymbolChar(symbol, static_cast<unsigned char>(code & 0xFF));
    } else if (!unicode && code < 0x100) {
      c = CodePageChar(FCodePage, static_cast<unsigned char>(code));
    }
    if (!c) return;
    // Written to the field's own group, whose destination is back in place when the instruction's
    // group closes.
    Char(c);
    FState.SkipResult = true;  // the field's result is what Word showed for it
  }

  // ---- Pictures ----

  enum class TPictureKind { None, Png, Jpeg, Metafile, Bitmap };
  struct TPictureState {
    TPictureKind Kind = TPictureKind::None;
    std::string Data;
    int HighNibble = -1;
    int Width = 0, Height = 0;  // \picw, \pich: pixels, or 0.01 mm for a metafile
    // Goals are in twips, scales in percent.
    int WidthGoal = 0, HeightGoal = 0, ScaleX = 100, ScaleY = 100;
  };

  // The kind word has to come before the hex data, or the data is dropped as it arrives.
  bool KeepsData() const {
    return FPicture.Kind == TPictureKind::Png || FPicture.Kind == TPictureKind::Jpeg;
  }

  // Hex digits (Hex) or raw bytes; other characters between hex digits are ignored.
  void AddPictureData(std::string_view Data, bool Hex) {
    if (!KeepsData()) return;  // not decoded: not kept
    if (!Hex) {
      if (!Spend(Data.size())) return;
      FPicture.Data.append(Data);
      return;
    }
    if (!Spend(Data.size() / 2)) return;
    for (char c : Data) {
      const int v = HexValue(c);
      if (v < 0) continue;
      if (FPicture.HighNibble < 0) {
        FPicture.HighNibble = v;
      } else {
        FPicture.Data += static_cast<char>(FPicture.HighNibble * 16 + v);
        FPicture.HighNibble = -1;
      }
    }
  }

  // A picture with no kind, or one in hidden text, or one outside text is dropped. The goal size
  // wins; otherwise a metafile's 0.01 mm are converted times 1440/2540 and a bitmap's pixels times
  // 15. A bitmap 200 pixels wide at \picscalex50 gives 200*15*50/100 = 1500 twips.
  void EndPicture() {
    TPictureState picture = std::move(FPicture);
    FPicture = {};
    if (picture.Kind == TPictureKind::None) return;
    if (!InText() || FState.Hidden) return;
    const auto twips = [&](int Goal, int Own, int Scale) {
      long long value = Goal;
      if (value <= 0 && Own > 0)  // a metafile's size is in 0.01 mm, a bitmap's in pixels
        value = picture.Kind == TPictureKind::Metafile ? Own * 1440LL / 2540 : Own * 15LL;
      value = value * (Scale > 0 ? Scale : 100) / 100;
      return static_cast<int>(std::clamp(value, 0LL, 31680LL));  // at most 22 inches
    };
    TRtfPicture shown;
    switch (picture.Kind) {
      case TPictureKind::Png:
        shown.Kind = TRtfPicture::TKind::Png;
        break;
      case TPictureKind::Jpeg:
        shown.Kind = TRtfPicture::TKind::Jpeg;
        break;
      case TPictureKind::Metafile:
      case TPictureKind::Bitmap:
      case TPictureKind::None:
        shown.Kind = TRtfPicture::TKind::Other;
        break;
    }
    shown.Data = std::move(picture.Data);
    shown.WidthTwips = twips(picture.WidthGoal, picture.Width, picture.ScaleX);
    shown.HeightTwips = twips(picture.HeightGoal, picture.Height, picture.ScaleY);
    Resolve();
    TOutput& out = Out();
    out.AfterBreak = false;
    out.Runs.push_back({std::string(), FFormatIndex, std::move(shown)});
  }

  std::string_view FIn;
  std::size_t FPos = 0;
  // The most bytes of text and picture data kept; Spend checks against it.
  const std::size_t FMaxText;
  std::size_t FText = 0;  // bytes of text and pictures kept so far
  bool FEnded = false;

  TState FState;
  std::vector<TState> FStack;
  std::vector<TDeepState> FDeep;  // groups opened past RTF_MAX_DEPTH, not yet closed
  int FSkip = 0;                  // stand-in bytes of a \uN still to skip
  // 0 while no high surrogate is waiting.
  int FHighSurrogate = 0;
  int FLead = -1;      // a double-byte character's first byte, in text
  int FFontLead = -1;  // the same, in a font's name

  // The page for bytes in fonts whose charset names none.
  int FCodePage = 1252;
  int FDefaultFont = 0;
  std::map<int, TFontEntry> FFonts;
  // INT_MIN while no \fN of the table has been read.
  int FPendingFont = INT_MIN;  // the font table entry being read
  int FPendingCharset = 1;
  TRtfFontFamily FPendingFamily = TRtfFontFamily::Any;
  std::string FFontName;
  std::size_t FFontNameLength = 0;  // characters
  std::string FFontAlt;
  std::size_t FFontAltLength = 0;
  std::vector<std::optional<TRtfColor>> FColors;
  int FColorPart[3] = {0, 0, 0};
  bool FColorParts = false;
  TPictureState FPicture;
  std::string FFieldInstruction;
  // Paper width, left margin and right margin in twips, in that order, as PageWidth reads them.
  int FPaper[3] = {12240, 1800, 1800};
  int FNotes = 0;  // notes begun so far

  TRtfRowFormat FRowDef;    // the row being defined (\trowd ... \cellx)
  TRtfCellFormat FCellDef;  // the cell being defined
  // Top, left, bottom and right borders of the row, added to each cell at its \cellx.
  std::array<bool, 4> FRowBorders{};
  int FBorderSide = -1;  // the border that the next border style sets
  std::size_t FCells = 0;

  // Declared before the two TInterned members below, which bind references to its vectors as they
  // are built.
  TRtfDocument FDocument;
  TInterned<TRtfCharFormat> FCharFormats{FDocument.CharFormats};
  TInterned<TRtfParaFormat> FParaFormats{FDocument.ParaFormats};
  // Starts dirty, so that the first text resolves its format.
  bool FFormatDirty = true;
  std::uint32_t FFormatIndex = 0;
  // What Resolve worked out for the current font: the code page and the symbol font used by Byte
  // and UnicodeChar.
  int FTextCodePage = 1252;
  TSymbolFont FTextSymbol = TSymbolFont::None;

  TOutput FBody;
  TOutput FNote;
};

}  // namespace

// Leading blanks are skipped; anything that does not then begin with "{\rtf" gives no document.
std::optional<TRtfDocument> ReadRtf(std::string_view Bytes, std::size_t MaxText) {
  Bytes.remove_prefix(std::min(Bytes.find_first_not_of(" \t\r\n"), Bytes.size()));
  if (!Bytes.starts_with("{\\rtf")) return std::nullopt;
  return TReader(Bytes, MaxText).Read();
}
