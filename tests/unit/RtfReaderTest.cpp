// The RTF reader: text, formatting, the documents of the sample CD as WordPad, Word and
// LibreOffice save them, and damaged or hostile input.

#include "vcl/RtfReader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "vcl/Files.h"

namespace {

using TTexts = std::vector<std::string>;

// Root of the source tree; the word-processor documents in DocumentsOfWordProcessors are read from
// below it.
const std::string kSource = LUMACREST_SOURCE_DIR;

// Flattens a document to one string per paragraph, in order. A case can then compare a whole
// document with one EXPECT_EQ, and formatting plays no part in the comparison.
TTexts Texts(const TRtfDocument& Document) {
  TTexts texts;
  for (const TRtfParagraph& p : Document.Paragraphs) texts.push_back(p.Text());
  return texts;
}

// Reads with ReadRtf's default limit. When the bytes are not taken as rich text, the test is
// marked failed but keeps running, and an empty document is returned. Checks that follow, such as
// a paragraph count, then report what is missing instead of the test stopping at the first case.
TRtfDocument Read(const std::string& Rtf) {
  std::optional<TRtfDocument> document = ReadRtf(Rtf);
  if (!document) ADD_FAILURE() << "not taken as rich text: " << Rtf;
  return document ? std::move(*document) : TRtfDocument();
}

// A document with the usual prologue around Body.
std::string Doc(const std::string& Body) {
  // Font 0 is the default (\deff0): Arial, Swiss, character set 0. Fonts 1 and 4 have character
  // set 2, font 2 has 238 and font 3 has 204. The colour table's first entry is empty, so \cf1 is
  // red and \cf2 is blue. Body is followed by a single closing brace, so any text a case appends
  // after Doc lies outside the document.
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
         "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset238 Arial CE;}"
         "{\\f3\\fnil\\fcharset204 Arial Cyr;}{\\f4\\fnil\\fcharset2 Wingdings;}}"
         "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n" +
         Body + "}";
}

// The bytes the reader writes for \line inside a paragraph. They are kept apart from a paragraph
// break, which starts a new entry in Paragraphs instead.
const std::string kLineBreak = "\xe2\x80\xa8";

// Each case is a name that states the rule, the rich text, and the paragraph texts it must give.
// The \f1 to \f4 cases depend on the character sets in Doc's font table. Cases written without Doc
// test the prologue itself: the code page, or the absence of a font table.
TEST(RtfReader, Text) {
  struct {
    const char* Name;
    std::string Rtf;
    TTexts Paragraphs;
  } cases[] = {
      {"paragraphs", Doc("Een\\par Twee\\par\r\n"), {"Een", "Twee"}},
      {"an empty paragraph is a blank line", Doc("Een\\par\\par Drie\\par"), {"Een", "", "Drie"}},
      {"the last paragraph needs no \\par", Doc("Een\\par Twee"), {"Een", "Twee"}},
      {"line ends in the file are no text", Doc("Een\r\nTwee\n\\par"), {"EenTwee"}},
      {"backslash and a line end is a paragraph", Doc("Een\\\nTwee"), {"Een", "Twee"}},
      {"one blank after a control word belongs to it", Doc("\\b  vet\\b0  en\\par"), {" vet en"}},
      {"tab and line break", Doc("a\\tab b\\line c"), {"a\tb" + kLineBreak + "c"}},
      {"escaped characters", Doc("\\{ \\} \\\\"), {"{ } \\"}},
      {"special characters",
       Doc("\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~x\\_\\-y"),
       {"\xe2\x80\x94\xe2\x80\x93\xe2\x80\xa2\xe2\x80\x98\xe2\x80\x99\xe2\x80\x9c\xe2\x80\x9d"
        "\xc2\xa0x\xe2\x80\x91y"}},
      {"\\'hh in the document's code page",
       Doc("caf\\'e9 \\'80 \\'93x\\'94"),
       {"caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d"}},
      {"\\'hh in a font's character set",
       Doc("{\\f2 \\'b3\\'f3d\\'9f} {\\f3 \\'c4\\'e0}"),
       {"\xc5\x82\xc3\xb3"
        "d\xc5\xba \xd0\x94\xd0\xb0"}},
      {"another document code page",
       "{\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0}",
       {"\xd0\x94\xd0\xb0"}},
      {"the Mac code page", "{\\rtf1\\mac caf\\'8e}", {"caf\xc3\xa9"}},
      {"\\uN skips one stand-in", Doc("\\u8364\\'80 \\u8364?x"), {"\xe2\x82\xac \xe2\x82\xacx"}},
      {"\\uc0 and \\uc2",
       Doc("{\\uc0\\u233 e}{\\uc2\\u26085\\'93\\'fa!}"),
       {"\xc3\xa9"
        "e\xe6\x97\xa5!"}},
      {"negative \\uN", Doc("\\u-3913?\\u-24?"), {"\xe2\x80\xa2\xef\xbf\xa8"}},
      {"a surrogate pair", Doc("\\u-10179?\\u-8704?"), {"\xf0\x9f\x98\x80"}},
      {"a lone surrogate", Doc("\\u-8704?x"), {"\xef\xbf\xbdx"}},
      {"a high surrogate is not joined to a later low one",
       Doc("\\u-10179?ab\\u-8704?"),
       {"\xef\xbf\xbd"
        "ab\xef\xbf\xbd"}},
      {"the stand-in skip ends with the group",
       Doc("{\\uc3\\u233}abc"),
       {"\xc3\xa9"
        "abc"}},
      {"symbol font bullets",
       Doc("{\\f1\\'b7}{\\f4\\'a7}{\\f1\\u-3913 ?}{\\f1 a}"),
       {"\xe2\x80\xa2\xe2\x96\xaa\xe2\x80\xa2\xce\xb1"}},
      {"list numbers and bullets as written",
       Doc("{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}Een\\par"
           "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}Twee\\par"),
       {"1.\tEen", "\xe2\x80\xa2\tTwee"}},
      {"tables: a cell a paragraph",
       Doc("\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row"
           "\\trowd\\cellx1000\\cellx2000\\pard\\intbl C\\cell\\cell\\row\\pard Na\\par"),
       {"A", "B", "C", "", "Na"}},
      {"fields show their result",
       Doc("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Klik}}"),
       {"Klik"}},
      {"hidden text", Doc("zie {\\v verborgen}hier"), {"zie hier"}},
      {"destinations left out",
       Doc("{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}{\\header Kop\\par}"
           "{\\footerr Voet\\par}{\\*\\generator Riched20}{\\*\\onbekend x\\par}"
           "{\\*\\bkmkstart b}Tekst{\\footnote Noot\\par}{\\*\\ftnsep\\chftnsep\\par}\\par"),
       {"Tekst"}},
      {"an unknown destination without \\* is read", Doc("{\\onbekend zichtbaar}"), {"zichtbaar"}},
      {"\\bin data is no text", Doc("a\\bin3 {}\\b"), {"ab"}},
      {"a \\bin longer than the file", Doc("a\\bin99999999 xyz"), {"a"}},
      {"control characters show as nothing",
       Doc(std::string("a\x01"
                       "b\x7f"
                       "c")),
       {"ab\x7f"
        "c"}},
      {"text after the closing brace is ignored", Doc("binnen") + "buiten\\par", {"binnen"}},
      {"a document cut short", "{\\rtf1 {\\b half", {"half"}},
      {"an empty document", "{\\rtf1}", {}},
      {"a section or page break ends a paragraph",
       Doc("a\\sect b\\page\\par c\\page d\\par\\par"),
       {"a", "b", "c", "d", ""}},
      {"blanks and line ends before the document", " \r\n\t\n{\\rtf1 x}", {"x"}},
      {"a nested table without its stand-in text",
       Doc("\\trowd\\cellx4000\\pard\\intbl\\itap2 Binnen1\\nestcell Binnen2\\nestcell"
           "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
           "{\\nonesttables\\par Binnen1\\tab Binnen2\\par}\\itap1 Buiten\\cell\\row"),
       {"Binnen1\tBinnen2\t", "Buiten"}},
      {"a nested table's rows, as Word ends them",
       Doc("\\trowd\\cellx4000\\pard\\intbl\\itap2 A1\\nestcell A2\\nestcell"
           "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
           "B1\\nestcell B2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
           "{\\nonesttables\\par}\\itap1 Buiten\\cell\\row"),
       {"A1\tA2\t", "B1\tB2\t", "Buiten"}},
  };
  // SCOPED_TRACE puts the case name on every failure, so one loop can check all the cases and
  // still say which one failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Texts(Read(c.Rtf)), c.Paragraphs);
  }
}

TEST(RtfReader, CharacterFormat) {
  const TRtfDocument d = Read(Doc(
      "\\f0\\fs20 n{\\b b{\\i bi}\\b0 -}{\\ul u\\ulnone -\\uldb d}{\\strike s\\strike0 -}"
      "{\\cf1 rood}{\\cf2\\highlight1 blauw}{\\cb2 cb}{\\chcbpat1 pat}{\\cf9 buiten}{\\cf0 auto}"
      "{\\fs36 groot}{\\f2 ce}{\\f99 geen}{\\b\\i\\fs30\\cf1\\plain plain}n"));
  ASSERT_EQ(d.Paragraphs.size(), 1u);
  std::vector<std::pair<std::string, TRtfCharFormat>> runs;
  // Pairs each run's text with its format, so that a mismatch names the run it is in.
  for (const TRtfRun& run : d.Paragraphs[0].Runs) runs.emplace_back(run.Text, d.FormatOf(run));

  // The format in force after \f0\fs20: 20 half points, which is 10 points, and the Arial/Swiss
  // entry of Doc's font table. Each expectation below is this format with only its differences
  // applied.
  TRtfCharFormat n;
  n.HalfPoints = 20;
  n.FontName = "Arial";
  n.Family = TRtfFontFamily::Swiss;
  // Copies n and applies one change, so each expected entry states only what its group sets.
  auto with = [&](auto change) {
    TRtfCharFormat f = n;
    change(f);
    return f;
  };
  const TRtfColor red{255, 0, 0}, blue{0, 0, 255};
  // No HalfPoints is set, so the default-constructed size stands. \plain drops the bold, italic,
  // size and colour set before it in the same group.
  TRtfCharFormat plain;  // \plain: the default font at 12 points
  plain.FontName = "Arial";
  plain.Family = TRtfFontFamily::Swiss;
  const std::vector<std::pair<std::string, TRtfCharFormat>> expected = {
      {"n", n},
      {"b", with([](auto& f) { f.Bold = true; })},
      {"bi", with([](auto& f) { f.Bold = f.Italic = true; })},
      {"-", n},
      {"u", with([](auto& f) { f.Underline = true; })},
      {"-", n},
      {"d", with([](auto& f) { f.Underline = true; })},
      {"s", with([](auto& f) { f.StrikeOut = true; })},
      {"-", n},
      {"rood", with([&](auto& f) { f.Color = red; })},
      {"blauw", with([&](auto& f) { f.Color = blue, f.Highlight = red; })},
      {"cb", with([&](auto& f) { f.Highlight = blue; })},
      {"pat", with([&](auto& f) { f.Highlight = red; })},
      {"buitenauto", n},  // past the colour table, or 0: automatic; one run, as one format
      {"groot", with([](auto& f) { f.HalfPoints = 36; })},
      {"ce", with([](auto& f) { f.FontName = "Arial CE", f.Family = TRtfFontFamily::Any; })},
      {"geen",
       with([](auto& f) { f.FontName.clear(), f.Family = TRtfFontFamily::Any; })},  // the pane's
      {"plain", plain},
      {"n", n},
  };
  // Asserted first, so the loop never indexes past either vector.
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(runs[i].first, expected[i].first);
    EXPECT_EQ(runs[i].second, expected[i].second);
  }
}

// Each font with the face to try next (\falt) and its kind, for when neither is installed.
TEST(RtfReader, FontAlternativesAndKinds) {
  // Every font is used once, in order. The panose group and the \falt outside the font table add
  // no text. Font 8's entry has no ';' before the table's closing brace, yet its name is still
  // read. Font 7's \falt is 40 characters long.
  const TRtfDocument d = Read(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      "{\\f1\\froman\\fcharset204 Times New Roman CYR{\\*\\falt Times New Roman};}"
      "{\\f2\\fmodern\\fprq1 Courier New;}"
      "{\\f3\\fnil{\\*\\panose 02020603050405020304}Eigen{\\*\\falt Reserve; nog};}"
      "{\\f4\\fscript Kwast;}{\\f5\\fdecor Sier;}{\\f6\\fbidi Bidi;}"
      "{\\f7\\froman Lang{\\*\\falt " +
      std::string(40, 'x') +
      "};}"
      "{\\f8\\fswiss\\fcharset204 \\'cf\\'f0{\\*\\falt \\'c0\\'e1}}}"
      "{\\falt buiten}{\\f0 a}{\\f1 b}{\\f2 c}{\\f3 d}{\\f4 e}{\\f5 f}{\\f6 g}{\\f7 h}{\\f8 i}}");
  using F = TRtfFontFamily;
  // Each tuple holds the run's text, the font name, the \falt name and the family. \fnil and
  // \fbidi both come out as Any.
  const std::vector<std::tuple<std::string, std::string, std::string, F>> expected = {
      {"a", "Arial", "", F::Swiss},
      {"b", "Times New Roman CYR", "Times New Roman", F::Roman},
      {"c", "Courier New", "", F::Modern},
      {"d", "Eigen", "Reserve; nog", F::Any},  // a ';' inside \falt ends no entry
      {"e", "Kwast", "", F::Script},
      {"f", "Sier", "", F::Decorative},
      {"g", "Bidi", "", F::Any},
      {"h", "Lang", std::string(31, 'x'), F::Roman},            // at most 31 characters, as a name
      {"i", "\xd0\x9f\xd1\x80", "\xd0\x90\xd0\xb1", F::Swiss},  // in the font's character set
  };
  std::vector<std::tuple<std::string, std::string, std::string, F>> runs;
  ASSERT_EQ(d.Paragraphs.size(), 1u);
  for (const TRtfRun& run : d.Paragraphs[0].Runs) {
    const TRtfCharFormat& f = d.FormatOf(run);
    runs.emplace_back(run.Text, f.FontName, f.AltFontName, f.Family);
  }
  // Comparing the whole vector reports every differing run at once.
  EXPECT_EQ(runs, expected);
}

// Alignment words carry from paragraph to paragraph until \pard. Each paragraph's format is the
// one in force at the \par that ends it.
TEST(RtfReader, ParagraphFormat) {
  const TRtfDocument d = Read(Doc(
      "\\qc midden\\par\\qr rechts\\par\\qj uitgevuld\\par\\pard links\\par"
      "\\li720\\ri360\\fi-360\\sb120\\sa240\\tx1440\\tx2880 ingesprongen\\par"
      "{\\pard\\qc groep}\\par\\pard{\\listtext\\pard\\plain 1.\\tab}\\fi-360\\li720 lijst\\par"));
  // Seven \par give seven paragraphs; a \par inside a group ends a paragraph just the same.
  ASSERT_EQ(d.Paragraphs.size(), 7u);
  std::vector<TRtfParaFormat> formats;
  for (const auto& paragraph : d.Paragraphs) formats.push_back(d.FormatOf(paragraph));
  const auto& p = d.Paragraphs;
  const auto& f = formats;
  EXPECT_EQ(f[0].Alignment, TRtfAlignment::Center);
  EXPECT_EQ(f[1].Alignment, TRtfAlignment::Right);
  EXPECT_EQ(f[2].Alignment, TRtfAlignment::Justify);
  // \pard returns every paragraph property to the default-constructed format.
  EXPECT_EQ(f[3], TRtfParaFormat());
  TRtfParaFormat indented;
  indented.LeftIndent = 720;
  indented.RightIndent = 360;
  indented.FirstIndent = -360;
  indented.SpaceBefore = 120;
  indented.SpaceAfter = 240;
  // Tab stops are kept in the order they were written, in twips.
  indented.TabStops = {1440, 2880};
  EXPECT_EQ(f[4], indented);
  // Paragraph formatting inside a group ends with it.
  EXPECT_EQ(p[5].Text(), "groep");
  // \pard\qc reverts when its group closes, so the paragraph ended by the \par after the group
  // gets the format from before the group.
  EXPECT_EQ(f[5], indented);
  // A \pard inside a list item's number leaves the item's own formatting alone.
  EXPECT_EQ(p[6].Text(), "1.\tlijst");
  EXPECT_EQ(f[6].LeftIndent, 720);
  EXPECT_EQ(f[6].FirstIndent, -360);
  // \deftab is a document property, read without any paragraph format.
  EXPECT_EQ(Read("{\\rtf1\\deftab709 x}").DefaultTab, 709);
}

// Checks which picture groups become runs, how their bytes are taken (hex digits or raw \bin
// data), and how their size is derived from the goal and scale words.
TEST(RtfReader, Pictures) {
  // The hex digits in the \pngblip group, with the line end between them skipped, must turn into
  // these eight bytes.
  const std::string png = "\x89PNG\r\n\x1a\n";
  // Seven runs are expected: a, the \shppict picture, b, the JPEG, the metafile, the PNG with no
  // valid hex, and c. The \nonshppict group adds no run.
  const TRtfDocument d = Read(Doc(
      "a{\\*\\shppict{\\pict\\picscalex200\\picscaley50\\picwgoal600\\pichgoal300\\pngblip "
      "89504e47\r\n0d0a1a0a}}{\\nonshppict{\\pict\\wmetafile8 0100}}b"
      "{\\pict\\jpegblip\\bin4 \xff\xd8\xff\xe0}{\\pict\\wmetafile8 0100aa}{\\pict\\pngblip zz}c"));
  ASSERT_EQ(d.Paragraphs.size(), 1u);
  const auto& runs = d.Paragraphs[0].Runs;
  ASSERT_EQ(runs.size(), 7u);
  EXPECT_EQ(runs[0].Text, "a");
  ASSERT_TRUE(runs[1].Picture);
  EXPECT_EQ(runs[1].Picture->Kind, TRtfPicture::TKind::Png);
  EXPECT_EQ(runs[1].Picture->Data, png);
  // Goal times scale: 600 twips × 200% = 1200, and 300 twips × 50% = 150.
  EXPECT_EQ(runs[1].Picture->WidthTwips, 1200);
  EXPECT_EQ(runs[1].Picture->HeightTwips, 150);
  EXPECT_EQ(runs[2].Text, "b");
  // \bin4 takes the next four bytes as they are, braces or not, so no hex decoding applies.
  ASSERT_TRUE(runs[3].Picture);  // raw bytes after \bin
  EXPECT_EQ(runs[3].Picture->Kind, TRtfPicture::TKind::Jpeg);
  EXPECT_EQ(runs[3].Picture->Data, "\xff\xd8\xff\xe0");
  // No \picwgoal was given, so the width stays 0.
  EXPECT_EQ(runs[3].Picture->WidthTwips, 0);
  // A metafile keeps its place and size; a picture without data is left to the pane.
  ASSERT_TRUE(runs[4].Picture);
  EXPECT_EQ(runs[4].Picture->Kind, TRtfPicture::TKind::Other);
  ASSERT_TRUE(runs[5].Picture);
  // "zz" is not hex, so the picture keeps its run but has no bytes.
  EXPECT_EQ(runs[5].Picture->Data, "");
  EXPECT_EQ(runs[6].Text, "c");
}

// The descriptions of the sample CD, as each word processor saved them.
TEST(RtfReader, DocumentsOfWordProcessors) {
  // The bullet and tab at the start of each list item's text.
  const std::string li = "\xe2\x80\xa2\t";
  struct {
    const char* Name;
    const char* File;
    TTexts Paragraphs;
  } cases[] = {
      {"WordPad",
       "rekenen/comments.txt",
       {"Rekenmachine",
        "Een rekenmachine voor school en kantoor, met oude en nieuwe functies, een rode knop en "
        "gele markering. Prijs: \xe2\x82\xac 5, caf\xc3\xa9, na\xc3\xaf"
        "ef.",
        li + "Optellen en aftrekken", li + "Wortels en machten", "1.\tInstalleer", "2.\tStart",
        "Versie 2.1" + kLineBreak + "Tarnwick", "Naam:\tRekenmachine"}},
      {"Word",
       "fotos/comments.txt",
       {"Fotoalbum",
        "Bewaar uw foto\xe2\x80\x99s in albums, met bijschriften en kleuren. Prijs: \xe2\x82\xac "
        "12, "
        "ook voor \xd0\x94\xd0\xb0 en \xc5\x81\xc3\xb3"
        "d\xc5\xba. Nieuw!",
        li + "Diavoorstelling", li + "Afdrukken op A3 A4", "1.\tFoto\xe2\x80\x99s kiezen",
        "2.\tAlbum maken", "", "Nodig", "200 MB", "www.tarnwick.nl", ""}},
      {"LibreOffice",
       "taal/comments.txt",
       {"Taaltrainer",
        "Oefen woordjes in vijf talen: Nederlands, Engels, Frans (fran\xc3\xa7"
        "ais), Grieks "
        "(\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac) en Russisch "
        "(\xd1\x80\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9). Met uitspraak en reclame "
        "zonder reclame, voor "
        "\xe2\x82\xac 9,95.",
        li + "Woordenlijsten", li + "Overhoren met punten", "1.\tKies een taal", "2.\tBegin",
        "Taal", "Woorden", "Frans", "2000", "Meer op de website"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The comments.txt files hold rich text, not plain text.
    const TRtfDocument d = Read(ReadWholeFile(kSource + "/examples/demo-cd/" + c.File));
    EXPECT_EQ(Texts(d), c.Paragraphs);
    // Each file must read completely within the default limit.
    EXPECT_FALSE(d.Truncated);
    int pictures = 0;
    for (const auto& p : d.Paragraphs)
      for (const auto& run : p.Runs) pictures += run.Picture.has_value();
    // The WordPad file carries no picture; the Word and LibreOffice files carry exactly one each.
    EXPECT_EQ(pictures, c.Name == std::string("WordPad") ? 0 : 1);
    // Each title: centred, bold, 16 points.
    ASSERT_FALSE(d.Paragraphs.empty());
    EXPECT_EQ(d.FormatOf(d.Paragraphs[0]).Alignment, TRtfAlignment::Center);
    EXPECT_TRUE(d.FormatOf(d.Paragraphs[0].Runs[0]).Bold);
    // 32 half points is 16 points.
    EXPECT_EQ(d.FormatOf(d.Paragraphs[0].Runs[0]).HalfPoints, 32);
    // Each list item: hanging by a quarter inch.
    EXPECT_EQ(d.FormatOf(d.Paragraphs[2]).LeftIndent, 720);
    // Left indent 720 twips and first line -360 put the first line at 360 twips, a quarter inch
    // left of the rest of the item.
    EXPECT_EQ(d.FormatOf(d.Paragraphs[2]).FirstIndent, -360);
  }
}

// Text as its authors wrote it: East Asian code pages, symbol fonts, notes, Unicode groups,
// fields and text deep in nested groups.
TEST(RtfReader, TextAsWritten) {
  // The document code page is 1252. Each of fonts 1 to 4 has a double-byte character set (134,
  // 129, 136, 128), and that set decides how its \'hh bytes are read.
  const std::string cjk =
      "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}"
      "{\\f1\\fnil\\fcharset134 SimSun;}{\\f2\\fnil\\fcharset129 Gulim;}"
      "{\\f3\\fnil\\fcharset136 MingLiU;}{\\f4\\fnil\\fcharset128 MS Mincho;}}";
  // Every font but OpenSymbol has character set 2. Which mapping applies is chosen by the font's
  // name. Marlett has no mapping here, so its bytes pass through unchanged.
  const std::string symbols =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset2 Zapf Dingbats;}"
      "{\\f2\\fnil\\fcharset2 Wingdings;}{\\f3\\fnil\\fcharset2 Webdings;}"
      "{\\f4\\fnil\\fcharset2 Symbol;}{\\f5\\fnil\\fcharset0 OpenSymbol;}"
      "{\\f6\\fnil\\fcharset2 Marlett;}}";
  // 600 nested groups around the content, to check that skipping and footnotes work at depth.
  const std::string deep = std::string(600, '{');
  const std::string undeep = std::string(600, '}');
  struct {
    const char* Name;
    std::string Rtf;
    TTexts Paragraphs;
  } cases[] = {
      {"Shift JIS by the document's code page",
       "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS Gothic;}}\\f0 "
       "\\'82\\'a8\\'8c\\'b3\\'8b\\'43\\'82\\'c5\\'82\\'b7\\'82\\'a9\\'81\\'48\\par}",
       {"\xe3\x81\x8a\xe5\x85\x83\xe6\xb0\x97\xe3\x81\xa7\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f"}},
      {"a second byte in the ASCII range belongs to its character",
       "{\\rtf1\\ansi\\ansicpg932 \\'83e\\'83\\\\\\'83\\}x}",
       {"\xe3\x83\x86\xe3\x82\xbd\xe3\x83\x9e"
        "x"}},
      {"half-width katakana are single bytes",
       "{\\rtf1\\ansi\\ansicpg932 \\'b1\\'b2a}",
       {"\xef\xbd\xb1\xef\xbd\xb2"
        "a"}},
      {"Chinese, Korean and Big5 by the fonts' character sets",
       cjk + "{\\f1 \\'c4\\'e3\\'ba\\'c3} {\\f2 \\'c7\\'d1\\'b1\\'db} {\\f3 \\'a4\\'a4\\'a4\\'e5}}",
       {"\xe4\xbd\xa0\xe5\xa5\xbd \xed\x95\x9c\xea\xb8\x80 \xe4\xb8\xad\xe6\x96\x87"}},
      {"Unicode with double-byte stand-ins",
       cjk + "{\\f4\\uc2\\u12362\\'82\\'a8\\u20803\\'8c\\'b3}}",
       {"\xe3\x81\x8a\xe5\x85\x83"}},
      {"a lead byte without its second byte stands for nothing", cjk + "{\\f4 a\\'82}b}", {"ab"}},
      {"Zapf Dingbats", symbols + "{\\f1 AH\\'a8}}", {"\xe2\x9c\xa1\xe2\x98\x85\xe2\x99\xa3"}},
      {"Wingdings",
       symbols + "{\\f2 J\\'fc\\'9f\\'a7}}",
       {"\xe2\x98\xba\xe2\x9c\x94\xe2\x80\xa2\xe2\x96\xaa"}},
      {"Webdings", symbols + "{\\f3 a}}", {"\xe2\x9c\x94"}},
      {"Symbol", symbols + "{\\f4 G\\'b7\\'a5}}", {"\xce\x93\xe2\x80\xa2\xe2\x88\x9e"}},
      {"a bullet in a private-use code point in a text font",
       symbols + "{\\f0\\u61623?}}",
       {"\xe2\x80\xa2"}},
      {"OpenSymbol's private bullets",
       symbols + "{\\f5\\u57356?\\u8226?}}",
       {"\xe2\x80\xa2\xe2\x80\xa2"}},
      {"an unknown symbol font keeps its bytes", symbols + "{\\f6 r}}", {"r"}},
      {"the Unicode branch of \\upr", Doc("{\\upr{G}{\\*\\ud{\\uc0\\u915}}}!"), {"\xce\x93!"}},
      {"a SYMBOL field shows its character, not its result",
       Doc("{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\" \\\\s 12}{\\fldrslt J}}"
           "{\\field{\\*\\fldinst{ SYMBOL 183 \\\\f \"Symbol\"}}{\\fldrslt\\f1 \\'b7}}"
           "{\\field{\\*\\fldinst SYMBOL 8364 \\\\u}{\\fldrslt ?}}"),
       {"\xe2\x98\xba\xe2\x80\xa2\xe2\x82\xac"}},
      {"other fields show their result", Doc("{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}"), {"7"}},
      {"footnote marks stay, their text goes to the notes",
       Doc("Een{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Noot.}"
           " twee{\\super\\chftn}{\\footnote{\\super\\chftn} Tweede\\par noot.}\\par"),
       {"Een1 twee2"}},
      {"a skipped destination deep in groups hides only itself",
       Doc(deep + "{\\*\\onbekend weg}zicht{\\v verborgen}baar" + undeep + " na\\par"),
       {"zichtbaar na"}},
      {"a note deep in groups ends with its group",
       Doc(deep + "a{\\footnote noot}b" + undeep + "c\\par"),
       {"abc"}},
  };
  // Same loop as in Text: each case's name on its failures, and whole paragraph lists compared.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Texts(Read(c.Rtf)), c.Paragraphs);
  }
  // The footnote case is read again to check Notes. Each \footnote group's paragraphs go to Notes
  // rather than to the text. The \chftn in a note gives that note's number, and the \par in the
  // second note splits it into two note paragraphs.
  const TRtfDocument notes =
      Read(Doc("Een{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Noot.}"
               " twee{\\super\\chftn}{\\footnote{\\super\\chftn} Tweede\\par noot.}\\par"));
  TTexts noteTexts;
  for (const auto& p : notes.Notes) noteTexts.push_back(p.Text());
  EXPECT_EQ(noteTexts, (TTexts{"1 Noot.", "2 Tweede", "noot."}));
  // Runs[1] is the first note mark, "1", in its \super group.
  EXPECT_EQ(notes.FormatOf(notes.Paragraphs[0].Runs[1]).Vertical, TRtfVertical::Super);
  // A font's name in its own double-byte code page.
  const TRtfDocument font = Read(
      "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 "
      "\\'96\\'be\\'92\\'a9;}}\\f0 x}");
  EXPECT_EQ(font.FormatOf(font.Paragraphs[0].Runs[0]).FontName,
            "\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d");
}

// Checks vertical position, raising in half points, capitals, the words that cancel them
// (\nosupersub, \plain), and the cap on font size.
TEST(RtfReader, RaisedLoweredAndCapitals) {
  const TRtfDocument d =
      Read(Doc("a{\\super b}{\\sub c}{\\up6 d}{\\dn4 e}{\\caps f}{\\scaps g}"
               "{\\super\\nosupersub h}{\\fs2147483647 i}{\\super\\plain j}"));
  std::vector<std::pair<std::string, TRtfCharFormat>> runs;
  // at(0) throws rather than indexing past the end if no paragraph is read.
  for (const TRtfRun& run : d.Paragraphs.at(0).Runs) runs.emplace_back(run.Text, d.FormatOf(run));
  TRtfCharFormat n;
  n.FontName = "Arial";
  n.Family = TRtfFontFamily::Swiss;
  auto with = [&](auto change) {
    TRtfCharFormat f = n;
    change(f);
    return f;
  };
  const std::vector<std::pair<std::string, TRtfCharFormat>> expected = {
      {"a", n},
      {"b", with([](auto& f) { f.Vertical = TRtfVertical::Super; })},
      {"c", with([](auto& f) { f.Vertical = TRtfVertical::Sub; })},
      {"d", with([](auto& f) { f.Raise = 6; })},
      {"e", with([](auto& f) { f.Raise = -4; })},
      {"f", with([](auto& f) { f.Capitals = TRtfCapitals::All; })},
      {"g", with([](auto& f) { f.Capitals = TRtfCapitals::Small; })},
      {"h", n},
      {"i", with([](auto& f) { f.HalfPoints = 3276; })},  // 1638 points, the most there is
      {"j", n},
  };
  // Runs whose formats match n are expected to stay separate here, because their texts differ in
  // place and neighbours.
  EXPECT_EQ(runs, expected);
}

// Tables as the document defines them: cells of their widths, borders, alignment, several
// paragraphs in a cell, cells merged across and down.
TEST(RtfReader, Tables) {
  // Row 1 defines three cells with right edges at 1100, 2100 and 4100 twips. Cell 1 has four
  // borders, is centred vertically and starts a horizontal merge. Cell 2 is merged into it. Cell 3
  // has \clbrdrt\brdrnone, starts a vertical merge and is aligned to the bottom. Row 2 has row
  // borders, and its cell 3 continues the vertical merge. After "Na" comes a second table, with
  // one cell and no \pard.
  const TRtfDocument d =
      Read(Doc("Voor\\par"
               "\\trowd\\trleft100\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs"
               "\\clvertalc\\clmgf\\cellx1100\\clmrg\\cellx2100\\clbrdrt\\brdrnone\\clvmgf\\clverta"
               "lb\\cellx4100"
               "\\pard\\intbl Een\\par twee\\cell\\cell Drie\\cell\\row"
               "\\trowd\\trbrdrt\\brdrs\\trbrdrv\\brdrdb\\cellx1100\\cellx2100\\clvmrg\\cellx4100"
               "\\pard\\intbl A\\cell B\\cell\\cell\\row"
               "\\pard Na\\par"
               "\\trowd\\cellx500\\intbl X\\cell\\row"));
  TTexts texts;
  std::vector<std::tuple<int, int, int>> places;
  for (const auto& p : d.Paragraphs) {
    texts.push_back(p.Text());
    // Table is -1 outside any table; Row and Cell are then 0.
    places.emplace_back(p.Table, p.Row, p.Cell);
  }
  // "Een\par twee" gives two paragraphs in cell 0. The merged cell 1 of row 0, and cell 2 of row
  // 1, give empty paragraphs.
  EXPECT_EQ(texts, (TTexts{"Voor", "Een", "twee", "", "Drie", "A", "B", "", "Na", "X"}));
  EXPECT_EQ(places, (std::vector<std::tuple<int, int, int>>{{-1, 0, 0},
                                                            {0, 0, 0},
                                                            {0, 0, 0},
                                                            {0, 0, 1},
                                                            {0, 0, 2},
                                                            {0, 1, 0},
                                                            {0, 1, 1},
                                                            {0, 1, 2},
                                                            {-1, 0, 0},
                                                            {1, 0, 0}}));
  ASSERT_EQ(d.Tables.size(), 2u);
  const auto& rows = d.Tables[0].Rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Left, 100);
  ASSERT_EQ(rows[0].Cells.size(), 3u);
  TRtfCellFormat first;
  first.RightEdge = 1100;
  first.Borders = {true, true, true, true};
  first.Align = TRtfCellAlign::Center;
  first.MergeFirst = true;
  // Border words before the first \cellx apply to that cell only, which is why the next cell's
  // borders are all false.
  EXPECT_EQ(rows[0].Cells[0], first);
  EXPECT_TRUE(rows[0].Cells[1].Merged);
  EXPECT_EQ(rows[0].Cells[1].Borders, (std::array<bool, 4>{}));
  EXPECT_EQ(rows[0].Cells[2].Align, TRtfCellAlign::Bottom);
  EXPECT_TRUE(rows[0].Cells[2].VMergeFirst);
  // Row borders reach every cell: the top one, and the inner vertical ones as left and right.
  for (const auto& cell : rows[1].Cells)
    EXPECT_EQ(cell.Borders, (std::array<bool, 4>{true, true, false, true}));
  EXPECT_TRUE(rows[1].Cells[2].VMerged);
  // The second \trowd starts a new table, numbered 1, because a paragraph outside any table stands
  // between it and the first.
  EXPECT_EQ(d.Tables[1].Rows.at(0).Cells.at(0).RightEdge, 500);
}

// Pictures other than PNG and JPEG keep their size but no bytes. Each expected size below is
// traced from its words.
TEST(RtfReader, OtherPicturesKeepTheirSize) {
  const TRtfDocument d =
      Read(Doc("{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal0 0100aa}"
               "{\\pict\\emfblip\\picwgoal600\\pichgoal300\\picscalex50 0100}"
               "{\\pict\\dibitmap0\\picw20\\pich10 28000000}"));
  std::vector<std::tuple<TRtfPicture::TKind, std::string, int, int>> pictures;
  for (const auto& run : d.Paragraphs.at(0).Runs)
    if (run.Picture)
      pictures.emplace_back(run.Picture->Kind, run.Picture->Data, run.Picture->WidthTwips,
                            run.Picture->HeightTwips);
  using K = TRtfPicture::TKind;
  // The metafile's \picw2540/\pich1270 in hundredths of a millimetre give 1440 and 720 twips, and
  // \picwgoal0 is ignored. The EMF's goals are 600 × 50% = 300 and 300 × 100% = 300. The bitmap's
  // 20 × 10 pixels give 300 × 150 twips.
  EXPECT_EQ(pictures,
            (std::vector<std::tuple<K, std::string, int, int>>{
                {K::Other, "", 1440, 720}, {K::Other, "", 300, 300}, {K::Other, "", 300, 150}}));
}

// What shows nowhere though rich text does not mean it to be left out, where it begins and how
// much of it there is; what rich text leaves out on purpose is no loss.
TEST(RtfReader, BytesThatShowNowhereAreNoted) {
  using K = TRtfDocument::TLoss::TKind;
  using TLosses = std::vector<std::tuple<K, std::size_t, std::size_t>>;
  // Each loss is its kind, the byte offset where it begins, and its length. For example,
  // "\bin2147483648 " is 15 bytes, so the data starts at 13 + 15 = 28, and "rest\par}" is 9 bytes.
  const std::string head = "{\\rtf1 Hallo ";  // 13 bytes
  struct {
    const char* Why;
    std::string Rtf;
    TLosses Losses;
  } cases[] = {
      {"data that runs past the end",
       head + "\\bin2147483648 rest\\par}",
       {{K::BinaryPastEnd, 28, 9}}},
      {"data in the text", head + "\\bin3 abcwereld}", {{K::BinaryInText, 19, 3}}},
      {"text after the closing brace", head + "}\r\nNog meer", {{K::AfterEnd, 16, 8}}},
      {"a font table never closed",
       head + "{\\fonttbl{\\f0 Arial;}wereld\\par",
       {{K::UnclosedGroup, 13, 31}}},
      {"an unknown destination never closed",
       head + "{\\*\\onbekend wereld",
       {{K::UnclosedGroup, 13, 19}}},
      {"a picture's data", head + "{\\pict\\pngblip\\bin4 \x89PNG}}", {}},
      {"a whole document with a NUL and line ends after it",
       head + "}\r\n" + std::string(1, '\0'),
       {}},
      {"hidden text and a skipped destination", head + "{\\v verborgen}{\\*\\x y}}", {}},
      {"a document cut short in its text", head + "{\\b vet", {}},
  };
  // Only kind, offset and length are compared; nothing else in a loss is checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    const TRtfDocument d = Read(c.Rtf);
    TLosses losses;
    for (const auto& loss : d.Losses) losses.emplace_back(loss.Kind, loss.At, loss.Bytes);
    EXPECT_EQ(losses, c.Losses);
  }
}

// Each input must be refused. The cases are no bytes, plain text, a cut-off header, three bytes
// before the brace, text before the brace, and no brace at all. Blanks and line ends before the
// brace are allowed (see Text).
TEST(RtfReader, NotRichText) {
  for (std::string bytes :
       {std::string(), std::string("Gewoon tekst"), std::string("{\\rt"),
        std::string("\xef\xbb\xbf{\\rtf1 x}"), std::string(" x {\\rtf1 x}"), std::string("\\rtf1")})
    EXPECT_FALSE(ReadRtf(bytes)) << bytes;
}

// 100,000 nested groups, which is deeper than the reader tracks one by one. The text must still
// come out, with the groups still balanced.
TEST(RtfReader, HostileInputIsBounded) {
  // Deeper than the reader keeps apart: the text still reads, the braces still balance.
  const std::string deep =
      "{\\rtf1 " + std::string(100000, '{') + "diep" + std::string(100000, '}') + "na\\par}";
  EXPECT_EQ(Texts(Read(deep)), (TTexts{"diepna"}));
  const std::string open = "{\\rtf1 " + std::string(100000, '{') + "open";
  // Never closed: the text is kept without any closing brace.
  EXPECT_EQ(Texts(Read(open)), (TTexts{"open"}));
  std::string pairs = "{\\rtf1 ";
  for (int i = 0; i < 1000000; ++i) pairs += "{}";
  // A million empty groups, each opened and closed, must add no text.
  EXPECT_EQ(Texts(Read(pairs + "x}")), (TTexts{"x"}));
  // Parameters past the range of a number.
  EXPECT_EQ(
      Texts(Read("{\\rtf1\\uc99999999999\\u99999999999 a\\fs-99999999999 b\\f99999999999 c}")),
      (TTexts{"bc"}));

  // Text past the limit is dropped, the document says so.
  std::string big = "{\\rtf1 ";
  for (int i = 0; i < 1000; ++i)
    big +=
        "Honderd tekens per regel, keer op keer, tot de lezer er genoeg van heeft en stopt.\\par\n";
  // The second argument limits the text kept to 1000 bytes.
  const std::optional<TRtfDocument> cut = ReadRtf(big, 1000);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->Truncated);
  std::size_t kept = 0;
  for (const auto& p : cut->Paragraphs) kept += p.Text().size();
  // The cut lands between 900 and 1000 bytes: near the limit, never past it.
  EXPECT_LE(kept, 1000u);
  EXPECT_GT(kept, 900u);
  // The default limit holds all of this document.
  EXPECT_FALSE(ReadRtf(big)->Truncated);

  // 100 MB: read to the limit and no further.
  std::string huge = "{\\rtf1 ";
  while (huge.size() < 100u << 20) huge += "{\\b vet}{\\i schuin}\\'e9\\u8364?\\par ";
  // 4 << 20 is 4,194,304 bytes, out of a document of at least 100 << 20.
  const std::optional<TRtfDocument> h = ReadRtf(huge, 4 << 20);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->Truncated);
  EXPECT_EQ(h->Paragraphs[0].Text(), "vetschuin\xc3\xa9\xe2\x82\xac");
}

// The small hostile descriptions that once took gigabytes or minutes: each stays small.
TEST(RtfReader, HostileDescriptionsStaySmall) {
  // A font name of 100 KB used across 40,000 runs: one short name, a few formats.
  std::string names = "{\\rtf1{\\fonttbl{\\f0 " + std::string(100000, 'N') + ";}}";
  // 40,000 runs alternate between bold and italic, all in the font with the 100,000-character
  // name.
  for (int i = 0; i < 40000; ++i) names += i % 2 ? "{\\b x}" : "{\\i y}";
  const TRtfDocument fonts = Read(names + "}");
  // Formats are shared between runs: the alternating runs need only a few distinct entries, not
  // one each.
  EXPECT_LE(fonts.CharFormats.size(), 4u);
  // Font names are cut to 31 characters, as in FontAlternativesAndKinds.
  for (const auto& format : fonts.CharFormats) EXPECT_LE(format.FontName.size(), 31u);
  // 3 million \cell: the cells up to the bound, the rest dropped and said so.
  std::string cells = "{\\rtf1\\trowd\\cellx100\\intbl ";
  // 3,000,000 \cell in a row that defines a single cell.
  for (int i = 0; i < 3000000; ++i) cells += "\\cell";
  const TRtfDocument manyCells = Read(cells + "\\row}");
  EXPECT_TRUE(manyCells.Truncated);
  // At most RTF_MAX_CELLS cell paragraphs plus one more, and Truncated is set.
  EXPECT_LE(manyCells.Paragraphs.size(), RTF_MAX_CELLS + 1);
  // 16 MB of \par after 64 tab stops: paragraphs up to the bound, sharing one format.
  std::string pars = "{\\rtf1 ";
  // 64 tab stops at 100, 200, … 6400 twips, all in force for every paragraph that follows.
  for (int i = 0; i < 64; ++i) pars += "\\tx" + std::to_string(100 * (i + 1));
  while (pars.size() < (16u << 20)) pars += "\\par";
  const TRtfDocument manyPars = Read(pars + "}");
  EXPECT_TRUE(manyPars.Truncated);
  // The paragraph bound is reached exactly.
  EXPECT_EQ(manyPars.Paragraphs.size(), RTF_MAX_PARAGRAPHS);
  // All the paragraphs share at most two formats, so the 64 tab stops are not copied per
  // paragraph.
  EXPECT_LE(manyPars.ParaFormats.size(), 2u);
}

}  // namespace
