// The RTF reader: text, formatting, the documents of the sample CD as WordPad, Word and
// LibreOffice save them, and damaged or hostile input.

#include "vcl/RtfReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Files.h"

namespace {

using TTexts = std::vector<std::string>;

const std::string kSource = LUMACREST_SOURCE_DIR;

TTexts Texts(const TRtfDocument& Document) {
  TTexts texts;
  for (const TRtfParagraph& p : Document.Paragraphs) texts.push_back(p.Text());
  return texts;
}

TRtfDocument Read(const std::string& Rtf) {
  std::optional<TRtfDocument> document = ReadRtf(Rtf);
  if (!document) ADD_FAILURE() << "not taken as rich text: " << Rtf;
  return document ? std::move(*document) : TRtfDocument();
}

// A document with the usual prologue around Body.
std::string Doc(const std::string& Body) {
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
         "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset238 Arial CE;}"
         "{\\f3\\fnil\\fcharset204 Arial Cyr;}{\\f4\\fnil\\fcharset2 Wingdings;}}"
         "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n" +
         Body + "}";
}

const std::string kLineBreak = "\xe2\x80\xa8";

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
      {"\\'hh in the document's code page", Doc("caf\\'e9 \\'80 \\'93x\\'94"),
       {"caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d"}},
      {"\\'hh in a font's character set", Doc("{\\f2 \\'b3\\'f3d\\'9f} {\\f3 \\'c4\\'e0}"),
       {"\xc5\x82\xc3\xb3" "d\xc5\xba \xd0\x94\xd0\xb0"}},
      {"another document code page", "{\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0}", {"\xd0\x94\xd0\xb0"}},
      {"the Mac code page", "{\\rtf1\\mac caf\\'8e}", {"caf\xc3\xa9"}},
      {"\\uN skips one stand-in", Doc("\\u8364\\'80 \\u8364?x"), {"\xe2\x82\xac \xe2\x82\xacx"}},
      {"\\uc0 and \\uc2", Doc("{\\uc0\\u233 e}{\\uc2\\u26085\\'93\\'fa!}"),
       {"\xc3\xa9" "e\xe6\x97\xa5!"}},
      {"negative \\uN", Doc("\\u-3913?"), {"\xef\x82\xb7"}},
      {"a surrogate pair", Doc("\\u-10179?\\u-8704?"), {"\xf0\x9f\x98\x80"}},
      {"a lone surrogate", Doc("\\u-8704?x"), {"\xef\xbf\xbdx"}},
      {"the stand-in skip ends with the group", Doc("{\\uc3\\u233}abc"), {"\xc3\xa9" "abc"}},
      {"symbol font bullets", Doc("{\\f1\\'b7}{\\f4\\'a7}{\\f1\\u-3913 ?}{\\f1 a}"),
       {"\xe2\x80\xa2\xe2\x96\xaa\xe2\x80\xa2\xce\xb1"}},
      {"list numbers and bullets as written",
       Doc("{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}Een\\par"
           "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}Twee\\par"),
       {"1.\tEen", "\xe2\x80\xa2\tTwee"}},
      {"tables: cells by tabs, a row a paragraph",
       Doc("\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row"
           "\\trowd\\cellx1000\\cellx2000\\pard\\intbl C\\cell\\cell\\row Na\\par"),
       {"A\tB", "C\t", "Na"}},
      {"fields show their result", Doc("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Klik}}"),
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
      {"control characters show as nothing", Doc(std::string("a\x01" "b\x7f" "c")), {"ab\x7f" "c"}},
      {"text after the closing brace is ignored", Doc("binnen") + "buiten\\par", {"binnen"}},
      {"a document cut short", "{\\rtf1 {\\b half", {"half"}},
      {"an empty document", "{\\rtf1}", {}},
      {"a section or page break ends a paragraph", Doc("a\\sect b\\page\\par c\\page d\\par\\par"),
       {"a", "b", "c", "d", ""}},
  };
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
  for (const TRtfRun& run : d.Paragraphs[0].Runs) runs.emplace_back(run.Text, run.Format);

  TRtfCharFormat n;
  n.HalfPoints = 20;
  n.FontName = "Arial";
  auto with = [&](auto change) {
    TRtfCharFormat f = n;
    change(f);
    return f;
  };
  const TRtfColor red{255, 0, 0}, blue{0, 0, 255};
  TRtfCharFormat plain;  // \plain: the default font at 12 points
  plain.FontName = "Arial";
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
      {"ce", with([](auto& f) { f.FontName = "Arial CE"; })},
      {"geen", with([](auto& f) { f.FontName.clear(); })},  // no such font: the pane's
      {"plain", plain},
      {"n", n},
  };
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(runs[i].first, expected[i].first);
    EXPECT_EQ(runs[i].second, expected[i].second);
  }
}

TEST(RtfReader, ParagraphFormat) {
  const TRtfDocument d = Read(Doc(
      "\\qc midden\\par\\qr rechts\\par\\qj uitgevuld\\par\\pard links\\par"
      "\\li720\\ri360\\fi-360\\sb120\\sa240\\tx1440\\tx2880 ingesprongen\\par"
      "{\\pard\\qc groep}\\par\\pard{\\listtext\\pard\\plain 1.\\tab}\\fi-360\\li720 lijst\\par"));
  ASSERT_EQ(d.Paragraphs.size(), 7u);
  const auto& p = d.Paragraphs;
  EXPECT_EQ(p[0].Format.Alignment, TRtfAlignment::Center);
  EXPECT_EQ(p[1].Format.Alignment, TRtfAlignment::Right);
  EXPECT_EQ(p[2].Format.Alignment, TRtfAlignment::Justify);
  EXPECT_EQ(p[3].Format, TRtfParaFormat());
  TRtfParaFormat indented;
  indented.LeftIndent = 720;
  indented.RightIndent = 360;
  indented.FirstIndent = -360;
  indented.SpaceBefore = 120;
  indented.SpaceAfter = 240;
  indented.TabStops = {1440, 2880};
  EXPECT_EQ(p[4].Format, indented);
  // Paragraph formatting inside a group ends with it.
  EXPECT_EQ(p[5].Text(), "groep");
  EXPECT_EQ(p[5].Format, indented);
  // A \pard inside a list item's number leaves the item's own formatting alone.
  EXPECT_EQ(p[6].Text(), "1.\tlijst");
  EXPECT_EQ(p[6].Format.LeftIndent, 720);
  EXPECT_EQ(p[6].Format.FirstIndent, -360);
  EXPECT_EQ(Read("{\\rtf1\\deftab709 x}").DefaultTab, 709);
}

TEST(RtfReader, Pictures) {
  const std::string png = "\x89PNG\r\n\x1a\n";
  const TRtfDocument d = Read(Doc(
      "a{\\*\\shppict{\\pict\\picscalex200\\picscaley50\\picwgoal600\\pichgoal300\\pngblip "
      "89504e47\r\n0d0a1a0a}}{\\nonshppict{\\pict\\wmetafile8 0100}}b"
      "{\\pict\\jpegblip\\bin4 \xff\xd8\xff\xe0}{\\pict\\wmetafile8 0100aa}{\\pict\\pngblip zz}c"));
  ASSERT_EQ(d.Paragraphs.size(), 1u);
  const auto& runs = d.Paragraphs[0].Runs;
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].Text, "a");
  ASSERT_TRUE(runs[1].Picture);
  EXPECT_EQ(runs[1].Picture->Kind, TRtfPicture::TKind::Png);
  EXPECT_EQ(runs[1].Picture->Data, png);
  EXPECT_EQ(runs[1].Picture->WidthTwips, 1200);
  EXPECT_EQ(runs[1].Picture->HeightTwips, 150);
  EXPECT_EQ(runs[2].Text, "b");
  ASSERT_TRUE(runs[3].Picture);  // raw bytes after \bin
  EXPECT_EQ(runs[3].Picture->Kind, TRtfPicture::TKind::Jpeg);
  EXPECT_EQ(runs[3].Picture->Data, "\xff\xd8\xff\xe0");
  EXPECT_EQ(runs[3].Picture->WidthTwips, 0);
  EXPECT_EQ(runs[4].Text, "c");  // a metafile and a picture without data show nothing
}

// The descriptions of the sample CD, as each word processor saved them.
TEST(RtfReader, DocumentsOfWordProcessors) {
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
        "gele markering. Prijs: \xe2\x82\xac 5, caf\xc3\xa9, na\xc3\xaf" "ef.",
        li + "Optellen en aftrekken", li + "Wortels en machten", "1.\tInstalleer", "2.\tStart",
        "Versie 2.1" + kLineBreak + "Tarnwick", "Naam:\tRekenmachine"}},
      {"Word",
       "fotos/comments.txt",
       {"Fotoalbum",
        "Bewaar uw foto\xe2\x80\x99s in albums, met bijschriften en kleuren. Prijs: \xe2\x82\xac 12, "
        "ook voor \xd0\x94\xd0\xb0 en \xc5\x81\xc3\xb3" "d\xc5\xba. Nieuw!",
        li + "Diavoorstelling", li + "Afdrukken op A3 A4", "1.\tFoto\xe2\x80\x99s kiezen",
        "2.\tAlbum maken", "", "Nodig\t200 MB", "www.tarnwick.nl", ""}},
      {"LibreOffice",
       "taal/comments.txt",
       {"Taaltrainer",
        "Oefen woordjes in vijf talen: Nederlands, Engels, Frans (fran\xc3\xa7" "ais), Grieks "
        "(\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac) en Russisch "
        "(\xd1\x80\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9). Met uitspraak en reclame zonder reclame, voor "
        "\xe2\x82\xac 9,95.",
        li + "Woordenlijsten", li + "Overhoren met punten", "1.\tKies een taal", "2.\tBegin",
        "Taal\tWoorden", "Frans\t2000", "Meer op de website"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRtfDocument d = Read(ReadWholeFile(kSource + "/examples/demo-cd/" + c.File));
    EXPECT_EQ(Texts(d), c.Paragraphs);
    EXPECT_FALSE(d.Truncated);
    int pictures = 0;
    for (const auto& p : d.Paragraphs)
      for (const auto& run : p.Runs) pictures += run.Picture.has_value();
    EXPECT_EQ(pictures, c.Name == std::string("WordPad") ? 0 : 1);
    // Each title: centred, bold, 16 points.
    ASSERT_FALSE(d.Paragraphs.empty());
    EXPECT_EQ(d.Paragraphs[0].Format.Alignment, TRtfAlignment::Center);
    EXPECT_TRUE(d.Paragraphs[0].Runs[0].Format.Bold);
    EXPECT_EQ(d.Paragraphs[0].Runs[0].Format.HalfPoints, 32);
    // Each list item: hanging by a quarter inch.
    EXPECT_EQ(d.Paragraphs[2].Format.LeftIndent, 720);
    EXPECT_EQ(d.Paragraphs[2].Format.FirstIndent, -360);
  }
}

TEST(RtfReader, NotRichText) {
  for (std::string bytes : {std::string(), std::string("Gewoon tekst"), std::string("{\\rt"),
                            std::string("\xef\xbb\xbf{\\rtf1 x}"), std::string(" {\\rtf1 x}"),
                            std::string("\\rtf1")})
    EXPECT_FALSE(ReadRtf(bytes)) << bytes;
}

TEST(RtfReader, HostileInputIsBounded) {
  // Deeper than the reader keeps apart: the text still reads, the braces still balance.
  const std::string deep = "{\\rtf1 " + std::string(100000, '{') + "diep" +
                           std::string(100000, '}') + "na\\par}";
  EXPECT_EQ(Texts(Read(deep)), (TTexts{"diepna"}));
  const std::string open = "{\\rtf1 " + std::string(100000, '{') + "open";
  EXPECT_EQ(Texts(Read(open)), (TTexts{"open"}));
  std::string pairs = "{\\rtf1 ";
  for (int i = 0; i < 1000000; ++i) pairs += "{}";
  EXPECT_EQ(Texts(Read(pairs + "x}")), (TTexts{"x"}));
  // Parameters past the range of a number.
  EXPECT_EQ(Texts(Read("{\\rtf1\\uc99999999999\\u99999999999 a\\fs-99999999999 b\\f99999999999 c}")),
            (TTexts{"bc"}));

  // Text past the limit is dropped, the document says so.
  std::string big = "{\\rtf1 ";
  for (int i = 0; i < 1000; ++i) big += "Honderd tekens per regel, keer op keer, tot de lezer er genoeg van heeft en stopt.\\par\n";
  const std::optional<TRtfDocument> cut = ReadRtf(big, 1000);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->Truncated);
  std::size_t kept = 0;
  for (const auto& p : cut->Paragraphs) kept += p.Text().size();
  EXPECT_LE(kept, 1000u);
  EXPECT_GT(kept, 900u);
  EXPECT_FALSE(ReadRtf(big)->Truncated);

  // 100 MB: read to the limit and no further.
  std::string huge = "{\\rtf1 ";
  while (huge.size() < 100u << 20) huge += "{\\b vet}{\\i schuin}\\'e9\\u8364?\\par ";
  const std::optional<TRtfDocument> h = ReadRtf(huge, 4 << 20);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->Truncated);
  EXPECT_EQ(h->Paragraphs[0].Text(), "vetschuin\xc3\xa9\xe2\x82\xac");
}

}  // namespace
