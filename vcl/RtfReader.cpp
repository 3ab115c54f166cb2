#include "vcl/RtfReader.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>
#include <utility>

#include "vcl/CodePages.h"

std::string TRtfParagraph::Text() const {
  std::string text;
  for (const TRtfRun& run : Runs) text += run.Text;
  return text;
}

namespace {

enum class TDestination {
  Text,        // the document's text
  Skip,        // nothing of it is read
  FontTable,   // font numbers, character sets and names
  ColorTable,  // colours, each ended by ';'
  Picture,     // a picture's properties and data
};

// What a group holds, and gets back when a group inside it closes.
struct TState {
  TDestination Destination = TDestination::Text;
  bool Ignorable = false;  // the group began with "\*": an unknown destination is skipped
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool Hidden = false;
  int HalfPoints = 24;
  int Font = -1;       // number in the font table; -1: the document's default font
  int Color = 0;       // index in the colour table; 0: automatic
  int Highlight = 0;   // index in the colour table; 0: none
  int UnicodeSkip = 1;  // characters that stand in for each \uN
  TRtfParaFormat Para;
};

enum class TWord {
  // destinations
  FontTable, ColorTable, Pict, ReadableDestination, SkippedDestination,
  // the document
  Ansi, Mac, Pc, Pca, AnsiCodePage, DefaultFont, DefaultTab, UnicodeSkip, Unicode, Bin,
  // breaks and special characters
  Par, Line, Tab, Cell, Row, Section, Page, Character,
  // paragraph formatting
  Pard, Left, Center, Right, Justify, LeftIndent, RightIndent, FirstIndent, SpaceBefore,
  SpaceAfter, TabStop,
  // character formatting
  Plain, Bold, Italic, Underline, NoUnderline, Strike, FontSize, Font, Color, Highlight,
  Hidden,
  // inside the tables and pictures
  Charset, Red, Green, Blue, Png, Jpeg, OtherPicture, PicWidthGoal, PicHeightGoal, PicScaleX,
  PicScaleY,
};

struct TWordInfo {
  TWord Kind;
  char32_t Character = 0;  // for TWord::Character
};

const std::unordered_map<std::string_view, TWordInfo>& Words() {
  static const std::unordered_map<std::string_view, TWordInfo> words = [] {
    std::unordered_map<std::string_view, TWordInfo> w;
    w["fonttbl"] = {TWord::FontTable};
    w["colortbl"] = {TWord::ColorTable};
    w["pict"] = {TWord::Pict};
    // Read even though it begins with "\*": the picture that Word keeps for readers that know
    // pictures (the one in \nonshppict is for those that do not).
    w["shppict"] = {TWord::ReadableDestination};
    // Not text, or not the document's body text.
    for (auto name :
         {"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
          "footerr", "footerf", "footnote", "annotation", "pn", "nonshppict", "fldinst",
          "xe", "tc", "txe", "rxe", "revtbl", "filetbl", "listtable", "listoverridetable",
          "objdata", "objclass", "themedata", "colorschememapping", "datastore", "latentstyles",
          "rsidtbl", "generator", "pgdsctbl", "xmlnstbl", "mmathPr", "template", "userprops",
          "docvar", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "ftncn", "aftncn", "bkmkstart",
          "bkmkend", "atnid", "atnauthor", "protusertbl", "fontemb", "fontfile", "falt",
          "panose", "keycode", "shpinst", "shptxt"})
      w[name] = {TWord::SkippedDestination};
    w["ansi"] = {TWord::Ansi};
    w["mac"] = {TWord::Mac};
    w["pc"] = {TWord::Pc};
    w["pca"] = {TWord::Pca};
    w["ansicpg"] = {TWord::AnsiCodePage};
    w["deff"] = {TWord::DefaultFont};
    w["deftab"] = {TWord::DefaultTab};
    w["uc"] = {TWord::UnicodeSkip};
    w["u"] = {TWord::Unicode};
    w["bin"] = {TWord::Bin};
    w["par"] = {TWord::Par};
    w["line"] = {TWord::Line};
    w["tab"] = {TWord::Tab};
    w["cell"] = {TWord::Cell};
    w["nestcell"] = {TWord::Cell};
    w["row"] = {TWord::Row};
    w["nestrow"] = {TWord::Row};
    w["sect"] = {TWord::Section};
    w["page"] = {TWord::Page};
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
    w["fcharset"] = {TWord::Charset};
    w["red"] = {TWord::Red};
    w["green"] = {TWord::Green};
    w["blue"] = {TWord::Blue};
    w["pngblip"] = {TWord::Png};
    w["jpegblip"] = {TWord::Jpeg};
    for (auto name : {"emfblip", "wmetafile", "macpict", "pmmetafile", "dibitmap", "wbitmap"})
      w[name] = {TWord::OtherPicture};
    w["picwgoal"] = {TWord::PicWidthGoal};
    w["pichgoal"] = {TWord::PicHeightGoal};
    w["picscalex"] = {TWord::PicScaleX};
    w["picscaley"] = {TWord::PicScaleY};
    return w;
  }();
  return words;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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

constexpr char32_t kLineBreak = 0x2028;
constexpr std::size_t kMaxTabStops = 64;

struct TFontEntry {
  std::string Name;
  int Charset = 1;  // DEFAULT_CHARSET: the document's code page
};

class TReader {
 public:
  TReader(std::string_view In, std::size_t MaxText) : FIn(In), FMaxText(MaxText) {}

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
        case '\r':
        case '\n':
          ++FPos;
          break;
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
    // A document cut short ends where its bytes do.
    EndParagraph(false);
    return std::move(FDocument);
  }

 private:
  // ---- Groups ----

  void OpenGroup() {
    FSkip = 0;
    if (FStack.size() >= static_cast<std::size_t>(RTF_MAX_DEPTH)) {
      ++FOverflow;
      return;
    }
    FStack.push_back(FState);
    FState.Ignorable = false;
    FFormatDirty = true;
  }

  void CloseGroup() {
    FSkip = 0;
    if (FOverflow > 0) {
      --FOverflow;
      return;
    }
    if (FStack.empty()) {
      FEnded = true;
      return;
    }
    const TDestination closing = FState.Destination;
    FState = std::move(FStack.back());
    FStack.pop_back();
    FFormatDirty = true;
    if (closing == TDestination::FontTable) CommitFont();
    if (closing == TDestination::Picture && FState.Destination != TDestination::Picture)
      EndPicture();
    if (FStack.empty()) FEnded = true;  // the document's own group has closed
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
      case '*': FState.Ignorable = true; return;
      case '\\': case '{': case '}': Bytes(std::string_view(&c, 1)); return;
      case '~': Char(0x00A0); return;
      case '_': Char(0x2011); return;
      case '\r': case '\n': Word("par", false, 0); return;
      case '\t': Char('\t'); return;
      default: return;  // \- optional hyphen, \| and \: of formulas and indexes
    }
  }

  void Word(std::string_view Name, bool HasParam, int Param) {
    FSkip = 0;
    const auto found = Words().find(Name);
    if (found == Words().end()) {
      if (FState.Ignorable) Skip();  // an unknown "\*" destination
      FState.Ignorable = false;
      return;
    }
    const TWordInfo info = found->second;
    if (FState.Ignorable && info.Kind != TWord::ReadableDestination) {
      FState.Ignorable = false;
      Skip();
      return;
    }
    FState.Ignorable = false;
    const bool on = !HasParam || Param != 0;
    TState& s = FState;
    TRtfParaFormat& para = s.Para;
    switch (info.Kind) {
      case TWord::FontTable: s.Destination = TDestination::FontTable; break;
      case TWord::ColorTable: s.Destination = TDestination::ColorTable; break;
      case TWord::Pict:
        s.Destination = TDestination::Picture;
        FPicture = {};
        break;
      case TWord::ReadableDestination: break;
      case TWord::SkippedDestination: Skip(); break;
      case TWord::Ansi: FCodePage = 1252; break;
      case TWord::Mac: FCodePage = 10000; break;
      case TWord::Pc: FCodePage = 437; break;
      case TWord::Pca: FCodePage = 850; break;
      case TWord::AnsiCodePage: if (HasParam) FCodePage = Param; break;
      case TWord::DefaultFont: if (HasParam) FDefaultFont = Param; break;
      case TWord::DefaultTab: if (HasParam && Param > 0) FDocument.DefaultTab = Param; break;
      case TWord::UnicodeSkip: if (HasParam && Param >= 0) s.UnicodeSkip = Param; break;
      case TWord::Unicode:
        if (!HasParam) break;
        UnicodeChar(Param < 0 ? Param + 65536 : Param);
        FSkip = s.UnicodeSkip;
        break;
      case TWord::Bin: Binary(HasParam ? Param : 0); break;
      case TWord::Par:
        // A \par right after a page or section break ends no further, empty paragraph.
        if (InText() && !(FRuns.empty() && FAfterBreak)) EndParagraph(true);
        FAfterBreak = false;
        break;
      case TWord::Line: Char(kLineBreak); break;
      case TWord::Tab: Char('\t'); break;
      case TWord::Cell: Char('\t'); break;
      case TWord::Row:
        if (!InText()) break;
        // The last cell's tab separates nothing.
        if (!FRuns.empty() && !FRuns.back().Picture && FRuns.back().Text.ends_with('\t')) {
          FRuns.back().Text.pop_back();
          if (FRuns.back().Text.empty()) FRuns.pop_back();
        }
        EndParagraph(false);
        break;
      case TWord::Section:
      case TWord::Page:
        if (!InText() || FRuns.empty()) break;
        EndParagraph(false);
        FAfterBreak = true;
        break;
      case TWord::Character: Char(info.Character); break;
      case TWord::Pard: para = {}; break;
      case TWord::Left: para.Alignment = TRtfAlignment::Left; break;
      case TWord::Center: para.Alignment = TRtfAlignment::Center; break;
      case TWord::Right: para.Alignment = TRtfAlignment::Right; break;
      case TWord::Justify: para.Alignment = TRtfAlignment::Justify; break;
      case TWord::LeftIndent: para.LeftIndent = Param; break;
      case TWord::RightIndent: para.RightIndent = Param; break;
      case TWord::FirstIndent: para.FirstIndent = Param; break;
      case TWord::SpaceBefore: para.SpaceBefore = Param; break;
      case TWord::SpaceAfter: para.SpaceAfter = Param; break;
      case TWord::TabStop:
        if (para.TabStops.size() < kMaxTabStops) para.TabStops.push_back(Param);
        break;
      case TWord::Plain: {
        const TState plain;
        s.Bold = s.Italic = s.Underline = s.StrikeOut = s.Hidden = false;
        s.HalfPoints = plain.HalfPoints;
        s.Font = plain.Font;
        s.Color = plain.Color;
        s.Highlight = plain.Highlight;
        FFormatDirty = true;
        break;
      }
      case TWord::Bold: Set(s.Bold, on); break;
      case TWord::Italic: Set(s.Italic, on); break;
      case TWord::Underline: Set(s.Underline, on); break;
      case TWord::NoUnderline: Set(s.Underline, false); break;
      case TWord::Strike: Set(s.StrikeOut, on); break;
      case TWord::Hidden: Set(s.Hidden, on); break;
      case TWord::FontSize: Set(s.HalfPoints, HasParam && Param > 0 ? Param : 24); break;
      case TWord::Font:
        if (s.Destination == TDestination::FontTable) {
          CommitFont();
          FPendingFont = Param;
        } else {
          Set(s.Font, Param);
        }
        break;
      case TWord::Color: Set(s.Color, Param); break;
      case TWord::Highlight: Set(s.Highlight, Param); break;
      case TWord::Charset: FPendingCharset = Param; break;
      case TWord::Red: FColorPart[0] = Param, FColorParts = true; break;
      case TWord::Green: FColorPart[1] = Param, FColorParts = true; break;
      case TWord::Blue: FColorPart[2] = Param, FColorParts = true; break;
      case TWord::Png: FPicture.Kind = TPictureKind::Png; break;
      case TWord::Jpeg: FPicture.Kind = TPictureKind::Jpeg; break;
      case TWord::OtherPicture: FPicture.Kind = TPictureKind::Other; break;
      case TWord::PicWidthGoal: FPicture.WidthGoal = Param; break;
      case TWord::PicHeightGoal: FPicture.HeightGoal = Param; break;
      case TWord::PicScaleX: FPicture.ScaleX = Param; break;
      case TWord::PicScaleY: FPicture.ScaleY = Param; break;
    }
  }

  template <class T>
  void Set(T& Field, T Value) {
    Field = Value;
    FFormatDirty = true;
  }

  void Skip() { FState.Destination = TDestination::Skip; }
  bool InText() const { return FState.Destination == TDestination::Text; }

  // \binN: N bytes of data follow as they are.
  void Binary(int Count) {
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(Count, 0)), FIn.size() - FPos);
    if (FState.Destination == TDestination::Picture) AddPictureData(FIn.substr(FPos, n), false);
    FPos += n;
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
      case TDestination::Text: {
        if (FState.Hidden) return;
        Resolve();
        const bool plainAscii = FTextCodePage != CP_SYMBOL &&
            std::all_of(Text.begin(), Text.end(), [](char c) {
              return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
            });
        if (plainAscii) return AppendText(Text);
        for (char c : Text) Byte(static_cast<unsigned char>(c));
        return;
      }
      case TDestination::FontTable:
      case TDestination::ColorTable:
        for (char c : Text) Byte(static_cast<unsigned char>(c));
        return;
      case TDestination::Picture: AddPictureData(Text, true); return;
      case TDestination::Skip: return;
    }
  }

  // One byte of text, in the code page of its font.
  void Byte(unsigned char b) {
    switch (FState.Destination) {
      case TDestination::Text:
        if (FState.Hidden) return;
        Resolve();
        return Char(CodePageChar(FTextCodePage, b, FTextFontName));
      case TDestination::FontTable:
        if (b == ';') return CommitFont();
      {
        // A symbol font's name is written in letters, not in its symbols.
        const int page = FontCodePage(FPendingCharset);
        return AppendUtf8(FFontName, CodePageChar(page == CP_SYMBOL ? FCodePage : page, b));
      }
      case TDestination::ColorTable:
        if (b == ';') CommitColor();
        return;
      case TDestination::Picture: {
        const char c = static_cast<char>(b);
        return AddPictureData(std::string_view(&c, 1), false);
      }
      case TDestination::Skip: return;
    }
  }

  void UnicodeChar(int Code) {
    if (Code >= 0xD800 && Code <= 0xDBFF) {
      FHighSurrogate = Code;
      return;
    }
    char32_t c = static_cast<char32_t>(Code);
    if (Code >= 0xDC00 && Code <= 0xDFFF) {
      c = FHighSurrogate ? 0x10000 + ((FHighSurrogate - 0xD800) << 10) + (Code - 0xDC00) : 0xFFFD;
    }
    FHighSurrogate = 0;
    if (c == 0 || c > 0x10FFFF) return;
    // A symbol font's characters, as Word writes them: U+F0xx for byte xx.
    if (FState.Destination == TDestination::Text && c >= 0xF020 && c <= 0xF0FF) {
      Resolve();
      if (FTextCodePage == CP_SYMBOL) c = CodePageChar(CP_SYMBOL, c & 0xFF, FTextFontName);
    }
    Char(c);
  }

  // One character of the current destination.
  void Char(char32_t c) {
    if (c < 0x20 && c != '\t') return;  // control characters show as nothing
    switch (FState.Destination) {
      case TDestination::Text: {
        if (FState.Hidden) return;
        std::string utf8;
        AppendUtf8(utf8, c);
        return AppendText(utf8);
      }
      case TDestination::FontTable: return AppendUtf8(FFontName, c);
      case TDestination::ColorTable:
      case TDestination::Picture:
      case TDestination::Skip: return;
    }
  }

  void AppendText(std::string_view Utf8) {
    if (FDocument.Truncated) return;
    if (FText + Utf8.size() > FMaxText) {
      FDocument.Truncated = true;
      FEnded = true;
      return;
    }
    FText += Utf8.size();
    FAfterBreak = false;
    Resolve();
    if (FRuns.empty() || FRuns.back().Picture || !(FRuns.back().Format == FFormat))
      FRuns.push_back({std::string(), FFormat, std::nullopt});
    FRuns.back().Text.append(Utf8);
  }

  // The format of text written now, worked out again after a change.
  void Resolve() {
    if (!FFormatDirty) return;
    FFormatDirty = false;
    const int number = FState.Font >= 0 ? FState.Font : FDefaultFont;
    const auto font = FFonts.find(number);
    const int charset = font != FFonts.end() ? font->second.Charset : 1;
    FTextCodePage = FontCodePage(charset);
    FTextFontName = font != FFonts.end() ? font->second.Name : std::string();
    FFormat.Bold = FState.Bold;
    FFormat.Italic = FState.Italic;
    FFormat.Underline = FState.Underline;
    FFormat.StrikeOut = FState.StrikeOut;
    FFormat.HalfPoints = FState.HalfPoints;
    // A symbol font's characters become standard ones, which any font shows.
    FFormat.FontName = FTextCodePage == CP_SYMBOL ? std::string() : FTextFontName;
    FFormat.Color = TableColor(FState.Color);
    FFormat.Highlight = TableColor(FState.Highlight);
  }

  int FontCodePage(int Charset) const {
    const int page = CharsetCodePage(Charset);
    return page ? page : FCodePage;
  }

  std::optional<TRtfColor> TableColor(int Index) const {
    if (Index <= 0 || static_cast<std::size_t>(Index) >= FColors.size()) return std::nullopt;
    return FColors[static_cast<std::size_t>(Index)];
  }

  // Ends the paragraph; with Always, also one without text (an empty line).
  void EndParagraph(bool Always) {
    if (FRuns.empty() && !Always) return;
    FDocument.Paragraphs.push_back({FState.Para, std::move(FRuns)});
    FRuns.clear();
  }

  // ---- Tables ----

  void CommitFont() {
    if (FPendingFont != INT_MIN) {
      const auto first = FFontName.find_first_not_of(' ');
      const auto last = FFontName.find_last_not_of(' ');
      TFontEntry& entry = FFonts[FPendingFont];
      entry.Name = first == std::string::npos ? std::string() : FFontName.substr(first, last - first + 1);
      entry.Charset = FPendingCharset;
      FFormatDirty = true;
    }
    FPendingFont = INT_MIN;
    FPendingCharset = 1;
    FFontName.clear();
  }

  void CommitColor() {
    if (FColorParts)
      FColors.push_back(TRtfColor{static_cast<std::uint8_t>(std::clamp(FColorPart[0], 0, 255)),
                                  static_cast<std::uint8_t>(std::clamp(FColorPart[1], 0, 255)),
                                  static_cast<std::uint8_t>(std::clamp(FColorPart[2], 0, 255))});
    else
      FColors.push_back(std::nullopt);  // the automatic colour
    FColorPart[0] = FColorPart[1] = FColorPart[2] = 0;
    FColorParts = false;
    FFormatDirty = true;
  }

  // ---- Pictures ----

  enum class TPictureKind { Other, Png, Jpeg };
  struct TPictureState {
    TPictureKind Kind = TPictureKind::Other;
    std::string Data;
    int HighNibble = -1;
    int WidthGoal = 0, HeightGoal = 0, ScaleX = 100, ScaleY = 100;
  };

  // Hex digits (Hex) or raw bytes; other characters between hex digits are ignored.
  void AddPictureData(std::string_view Data, bool Hex) {
    if (FPicture.Kind == TPictureKind::Other) return;  // not shown: not kept
    if (FText + Data.size() / (Hex ? 2 : 1) > FMaxText) {
      FDocument.Truncated = true;
      FEnded = true;
      return;
    }
    if (!Hex) {
      FPicture.Data.append(Data);
      FText += Data.size();
      return;
    }
    for (char c : Data) {
      const int v = HexValue(c);
      if (v < 0) continue;
      if (FPicture.HighNibble < 0) {
        FPicture.HighNibble = v;
      } else {
        FPicture.Data += static_cast<char>(FPicture.HighNibble * 16 + v);
        FPicture.HighNibble = -1;
        ++FText;
      }
    }
  }

  void EndPicture() {
    TPictureState picture = std::move(FPicture);
    FPicture = {};
    if (picture.Kind == TPictureKind::Other || picture.Data.empty()) return;
    if (FState.Destination != TDestination::Text || FState.Hidden) return;
    const auto scaled = [](int Goal, int Scale) {
      const long long twips = static_cast<long long>(Goal) * (Scale > 0 ? Scale : 100) / 100;
      return static_cast<int>(std::clamp(twips, 0LL, static_cast<long long>(INT_MAX)));
    };
    TRtfPicture shown;
    shown.Kind = picture.Kind == TPictureKind::Png ? TRtfPicture::TKind::Png : TRtfPicture::TKind::Jpeg;
    shown.Data = std::move(picture.Data);
    shown.WidthTwips = scaled(picture.WidthGoal, picture.ScaleX);
    shown.HeightTwips = scaled(picture.HeightGoal, picture.ScaleY);
    Resolve();
    FRuns.push_back({std::string(), FFormat, std::move(shown)});
  }

  std::string_view FIn;
  std::size_t FPos = 0;
  const std::size_t FMaxText;
  std::size_t FText = 0;  // bytes of text and pictures kept so far
  bool FEnded = false;

  TState FState;
  std::vector<TState> FStack;
  int FOverflow = 0;  // groups opened past RTF_MAX_DEPTH, not yet closed
  int FSkip = 0;      // stand-in characters of a \uN still to skip
  int FHighSurrogate = 0;

  int FCodePage = 1252;
  int FDefaultFont = 0;
  std::map<int, TFontEntry> FFonts;
  int FPendingFont = INT_MIN;  // the font table entry being read
  int FPendingCharset = 1;
  std::string FFontName;
  std::vector<std::optional<TRtfColor>> FColors;
  int FColorPart[3] = {0, 0, 0};
  bool FColorParts = false;
  TPictureState FPicture;

  bool FFormatDirty = true;
  TRtfCharFormat FFormat;
  int FTextCodePage = 1252;
  std::string FTextFontName;

  TRtfDocument FDocument;
  std::vector<TRtfRun> FRuns;  // of the paragraph being read
  bool FAfterBreak = false;    // a page or section break ended the last paragraph
};

}  // namespace

std::optional<TRtfDocument> ReadRtf(std::string_view Bytes, std::size_t MaxText) {
  if (!Bytes.starts_with("{\\rtf")) return std::nullopt;
  return TReader(Bytes, MaxText).Read();
}
