// The description pane as the author wrote the description: tables, notes, raised text,
// capitals, East Asian text, indents, pictures and their placeholders, each picked with a real
// click on its title; and hostile descriptions, each made by the test, that must leave the
// window answering and its memory bounded.

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Browsing.h"
#include "MenuWindow.h"

namespace {

std::string Entry(const std::string& Title, const std::string& Folder) {
  return "[p]\nSOORT=Talen\nTITEL=" + Title + "\nDIRC=" + Folder + "\nEXEC=setup.sh\n";
}

std::string Rtf(const std::string& Body) {
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 "
         "Arial;}}\\paperw12240\\margl1800\\margr1800 " +
         Body + "}";
}

QTextDocument* Document(TRichEdit* Pane) {
  return static_cast<QTextEdit*>(Pane->Widget())->document();
}

// The description of a one-title menu, picked with a click, as the pane holds it.
struct TPicked {
  explicit TPicked(const std::string& Description)
      : Window(Entry("Titel", "t"), {{"t/comments.txt", Description}}) {
    Window.Show();
    ClickItem(Window->lbTitel, 0);
    WaitForPane(Window->RichEdit);
  }
  QTextDocument* operator->() { return Document(Window->RichEdit); }
  QTextCursor At(const QString& Text) {
    QTextCursor found = Document(Window->RichEdit)->find(Text);
    EXPECT_FALSE(found.isNull()) << Text.toStdString();
    QTextCursor inside(Document(Window->RichEdit));
    inside.setPosition(found.selectionStart() + 1);
    return inside;
  }
  int PaneWidth() {
    return static_cast<QTextEdit*>(Window->RichEdit->Widget())->viewport()->width();
  }
  TMenuWindow Window;
};

TEST(DescriptionPane, Tables) {
  TPicked pane(Rtf(
      "Voor\\par\\trowd\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clvertalc\\cellx2000"
      "\\clmgf\\cellx4000\\clmrg\\cellx6000\\pard\\intbl Een\\par twee\\cell Lang\\cell\\cell\\row"
      "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
      "\\pard Na\\par"));
  QTextTable* table = pane.At("Een").currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 3);
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 3);
  EXPECT_NEAR(widths[0].rawValue(), 100.0 * 2000 / 6000, 0.01);
  // Two paragraphs in one cell, a cell merged across two columns.
  const QTextTableCell first = table->cellAt(0, 0);
  EXPECT_EQ(first.firstCursorPosition().block().text(), "Een");
  EXPECT_EQ(first.lastCursorPosition().block().text(), "twee");
  EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2);
  EXPECT_EQ(table->cellAt(1, 2).firstCursorPosition().block().text(), "c");
  const QTextTableCellFormat cell = first.format().toTableCellFormat();
  EXPECT_EQ(cell.topBorder(), 1);
  EXPECT_EQ(cell.leftBorder(), 0);
  EXPECT_EQ(cell.verticalAlignment(), QTextCharFormat::AlignMiddle);
  EXPECT_EQ(pane.At("Na").currentTable(), nullptr);
}

// The pane as a screen reader reads it (the interface Qt's AT-SPI bridge asks): a table's cells
// a line each, without Qt's marks for the table (noncharacters), every offset still that of
// its character; the lines as the pane wraps them; the whole text as its description.
TEST(DescriptionPane, ReadAsAScreenReaderReadsIt) {
  TPicked pane(
      Rtf("Voor de {\\pict\\wmetafile8\\picwgoal300\\pichgoal300 "
          "0100}tabel\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl Een\\cell Twee"
          "\\cell\\row\\pard Een lange zin die in het smalle venster over meer dan twee "
          "regels loopt, zoals uitleg doet.\\par"));
  QAccessibleInterface* reader =
      QAccessible::queryAccessibleInterface(pane.Window->RichEdit->Widget());
  ASSERT_NE(reader, nullptr);
  QAccessibleTextInterface* text = reader->textInterface();
  ASSERT_NE(text, nullptr);
  const int count = text->characterCount();
  const QString all = text->text(0, count);
  EXPECT_EQ(all.size(), count);
  EXPECT_FALSE(all.contains(QChar(0xFDD0)) || all.contains(QChar(0xFDD1))) << all.toStdString();
  QStringList lines = all.split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.mid(0, 3),
            (QStringList{QString("Voor de ") + QChar(0xFFFC) + "tabel", "Een", "Twee"}));
  // Offsets name the same characters as the pane's own.
  const int twee = all.indexOf("Twee");
  EXPECT_EQ(pane->characterAt(twee), QChar('T'));

  // The long sentence, line by line as the pane wraps it.
  const int sentence = all.indexOf("Een lange");
  pane->documentLayout()->blockBoundingRect(pane->findBlock(sentence));
  int start = -1, end = -1;
  QString read;
  for (int at = sentence; at < count;) {
    const QString line = text->textAtOffset(at, QAccessible::LineBoundary, &start, &end);
    ASSERT_LE(start, at);
    ASSERT_GT(end, at);
    read += line;
    at = end;
    if (at < count) {
      int nextStart = -1, nextEnd = -1;
      text->textAfterOffset(start, QAccessible::LineBoundary, &nextStart, &nextEnd);
      EXPECT_EQ(nextStart, end);
    }
  }
  EXPECT_EQ(read.trimmed(), all.mid(sentence).trimmed());
  EXPECT_GE(pane->findBlock(sentence).layout()->lineCount(), 3);
  text->textAtOffset(sentence, QAccessible::LineBoundary, &start, &end);
  EXPECT_LT(end - start, all.mid(sentence).trimmed().size());  // a line, not the paragraph

  // Its description: the text, a paragraph a line, without the picture's place.
  EXPECT_EQ(reader->text(QAccessible::Description).split('\n').mid(0, 3),
            (QStringList{"Voor de tabel", "Een", "Twee"}));
}

TEST(DescriptionPane, NotesRaisedTextAndCapitals) {
  TPicked pane(
      Rtf("Een{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Noot.} x{\\sub 2}{\\up6 op}"
          "{\\caps hoog}{\\scaps klein}\\par"));
  const QString text = pane->toPlainText();
  EXPECT_TRUE(text.startsWith("Een1 x2ophoogklein")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("1 Noot.")) << text.toStdString();  // after the text, numbered
  EXPECT_EQ(pane.At("1 x").charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
  QTextCursor sub = pane.At(" x2");
  sub.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
  EXPECT_EQ(sub.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
  EXPECT_GT(pane.At("op").charFormat().baselineOffset(), 0);
  EXPECT_EQ(pane.At("oog").charFormat().fontCapitalization(), QFont::AllUppercase);
  EXPECT_EQ(pane.At("lein").charFormat().fontCapitalization(), QFont::SmallCaps);
}

TEST(DescriptionPane, JapaneseText) {
  TPicked pane(
      "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS Gothic;}}\\f0 "
      "\\'82\\'a8\\'8c\\'b3\\'8b\\'43\\'82\\'c5\\'82\\'b7\\'82\\'a9\\'81\\'48\\par}");
  EXPECT_EQ(pane->firstBlock().text().toStdString(),
            "\xe3\x81\x8a\xe5\x85\x83\xe6\xb0\x97\xe3\x81\xa7\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f");
}

// Page-sized indents in a narrow pane: in proportion, at most a third of it, never left of it.
TEST(DescriptionPane, IndentsKeepTheirProportion) {
  TPicked pane(
      Rtf("\\ri1608 rechts\\par\\pard\\li1440\\fs72 groot\\par\\pard\\li360\\fi-2880 eerst\\par"));
  const int width = pane.PaneWidth();
  // The text's width is the pane's less a scroll bar that a longer text would need.
  const auto inProportion = [&](qreal Pixels, int Twips) {
    EXPECT_LE(Pixels, Twips * width / 8640.0);
    EXPECT_GE(Pixels, Twips * (width - 24) / 8640.0);
  };
  const QTextBlockFormat right = pane.At("rechts").blockFormat();
  inProportion(right.rightMargin(), 1608);
  EXPECT_LE(right.rightMargin(), width / 3.0);
  const QTextBlockFormat big = pane.At("groot").blockFormat();
  inProportion(big.leftMargin(), 1440);
  const QTextBlockFormat first = pane.At("eerst").blockFormat();
  EXPECT_GE(first.leftMargin() + first.textIndent(), 0);  // the first letter is not clipped
}

// A font that is not installed: its alternative (\falt) where that is, else a face of the kind
// the document names, never the pane's own sans-serif.
TEST(DescriptionPane, FontsThatAreNotInstalled) {
  const auto generic = [](const char* Family) { return QFontInfo(QFont(Family)).family(); };
  const struct {
    const char* Name;
    const char* Font;
    QStringList Faces;  // any of them
  } cases[] = {
      {"a Cyrillic Times with Times as its alternative",
       "\\froman\\fcharset204 Times New Roman CYR{\\*\\falt Times New Roman}",
       {"Times New Roman", generic("serif")}},
      {"a typewriter face", "\\fmodern Onbekende Machine", {generic("monospace")}},
      {"the alternative before the kind",
       "\\fswiss Onbekend{\\*\\falt Liberation Serif}",
       {"Liberation Serif"}},
      {"an installed font keeps its face",
       "\\froman Liberation Mono{\\*\\falt Liberation Serif}",
       {"Liberation Mono"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPicked pane("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1" + std::string(c.Font) +
                 ";}}\\f0 Zonder {\\f1 Met}\\par}");
    const QString face = QFontInfo(pane.At("Met").charFormat().font()).family();
    EXPECT_TRUE(c.Faces.contains(face)) << face.toStdString();
    EXPECT_NE(face, QFontInfo(pane.At("Zonder").charFormat().font()).family());
  }
}

// Where a line of a laid-out paragraph ends inside a word, the text on both sides of the break.
std::vector<std::string> BreaksInsideWords(const QTextBlock& Block) {
  std::vector<std::string> breaks;
  const QTextLayout* layout = Block.layout();
  const QString text = Block.text();
  for (int i = 1; i < layout->lineCount(); ++i) {
    const int at = layout->lineAt(i).textStart();
    if (at > 0 && at < text.size() && !text[at - 1].isSpace() && !text[at].isSpace())
      breaks.push_back((text.left(at) + " / " + text.mid(at)).toStdString());
  }
  return breaks;
}

// A heading in a large size whose word is wider than the pane keeps the word whole, in a
// smaller size; headings whose words fit keep their size, and text in the pane's own size
// breaks a word too long for any line as before.
TEST(DescriptionPane, LargeHeadingsKeepTheirWordsWhole) {
  const struct {
    const char* Name;
    const char* Heading;
    bool Shrunk;
  } cases[] = {
      {"one word wider than the pane", "\\b\\fs48 Woordzoekerpuzzels", true},
      {"words that fit, a line each", "\\b\\fs48 Puzzel pret voor jong en oud", false},
      {"centred and indented", "\\qc\\li720\\ri720\\fs40 Kruiswoordpuzzels", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPicked pane(Rtf(std::string("\\pard ") + c.Heading + "\\plain\\par\\pard\\fs20 Tekst\\par"));
    const QTextBlock heading = pane->firstBlock();
    pane->documentLayout()->blockBoundingRect(heading);  // laid out as the pane shows it
    EXPECT_EQ(BreaksInsideWords(heading), std::vector<std::string>{});
    const qreal size = heading.begin().fragment().charFormat().fontPointSize();
    const qreal asked = std::string(c.Heading).find("fs48") != std::string::npos ? 24 : 20;
    if (c.Shrunk) {
      EXPECT_LT(size, asked);
      EXPECT_GT(size, 10);  // still larger than the text
    } else {
      EXPECT_EQ(size, asked);
    }
  }
  // A web address in the text's own size has no room to shrink: it breaks where it must.
  TPicked pane(Rtf("\\fs20 www.voorbeeld-van-een-heel-lange-naam.nl/puzzels/woordzoeker\\par"));
  const QTextBlock address = pane->firstBlock();
  pane->documentLayout()->blockBoundingRect(address);
  EXPECT_EQ(address.begin().fragment().charFormat().fontPointSize(), 10);
  EXPECT_GT(address.layout()->lineCount(), 1);
}

QByteArray Png(int Width, int Height) {
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

std::string PictRtf(const QByteArray& Png, int WidthGoal = 0) {
  return "{\\pict\\pngblip\\picwgoal" + std::to_string(WidthGoal) + " " +
         Png.toHex().toStdString() + "}";
}

// Every picture keeps its place: drawn where it can be, else a framed placeholder of its size.
TEST(DescriptionPane, PicturesAndPlaceholders) {
  std::string body = "a";
  body += PictRtf(Png(30, 20));
  body += "b{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 0100}c";
  body += PictRtf(Png(4200, 4200));
  body += "d{\\pict\\pngblip 00}e";
  TPicked pane(Rtf(body));
  std::vector<std::tuple<QString, int, int>> images;
  for (QTextBlock block = pane->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) {
        const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
        EXPECT_FALSE(pane->resource(QTextDocument::ImageResource, QUrl(image.name())).isNull());
        images.emplace_back(image.name().section(':', 0, 0), qRound(image.width()),
                            qRound(image.height()));
      }
  const int most = pane.PaneWidth() - 8;
  using I = std::tuple<QString, int, int>;
  EXPECT_EQ(images, (std::vector<I>{{"rtf-picture", 30, 20},
                                    {"rtf-placeholder", 100, 50},     // a metafile
                                    {"rtf-placeholder", most, most},  // past the pixel budget
                                    {"rtf-placeholder", 32, 32}}));   // damaged
}

// ---- Hostile descriptions ----

long Kilobytes(const char* Field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(Field, 0) == 0) return std::stol(line.substr(std::string(Field).size()));
  return -1;
}

struct THostile {
  const char* Name;
  std::function<std::string()> Make;
};

// Each file, picked with a click: the window's event loop goes on turning while it loads (a
// generous bound that catches a hang; the 100 ms goal is measured in bench/), the load ends,
// and the peak memory stays under a cap.
TEST(DescriptionPane, HostileDescriptionsLeaveTheWindowAnswering) {
  const THostile files[] = {
      {"a size past any word processor's",
       [] {
         std::string rtf = "{\\rtf1 \\fs2147483647 ";
         for (int i = 0; i < 2000; ++i) rtf += "big text ";
         return rtf + "}";
       }},
      {"1 MB of line feeds", [] { return std::string(1 << 20, '\n'); }},
      {"6 MB of text",
       [] {
         std::string text;
         while (text.size() < (6u << 20))
           text += "Een regel tekst van een veel te grote toelichting.\n";
         return text;
       }},
      {"16 MB of \\par after 64 tab stops",
       [] {
         std::string rtf = "{\\rtf1 ";
         for (int i = 0; i < 64; ++i) rtf += "\\tx" + std::to_string(100 * (i + 1));
         while (rtf.size() < (16u << 20)) rtf += "\\par";
         return rtf + "}";
       }},
      {"3 million \\cell",
       [] {
         std::string rtf = "{\\rtf1\\trowd\\cellx100\\intbl ";
         for (int i = 0; i < 3000000; ++i) rtf += "\\cell";
         return rtf + "\\row}";
       }},
      {"pictures of 5600 x 5600",
       [] {
         const std::string picture = PictRtf(Png(5600, 5600));
         std::string rtf = "{\\rtf1 ";
         for (int i = 0; i < 41; ++i) rtf += picture + " ";
         return rtf + "}";
       }},
      {"a 100 KB font name across 40,000 runs",
       [] {
         std::string rtf = "{\\rtf1{\\fonttbl{\\f0 " + std::string(100000, 'N') + ";}}\\f0 ";
         for (int i = 0; i < 40000; ++i) rtf += i % 2 ? "{\\b x}" : "{\\i y}";
         return rtf + "}";
       }},
  };
  constexpr long kCapKilobytes = 768 * 1024;
  for (const THostile& file : files) {
    SCOPED_TRACE(file.Name);
    TMenuWindow window(Entry("Groot", "g"), {{"g/comments.txt", file.Make()}});
    window.Show();
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long before = Kilobytes("VmRSS:");
    qint64 longest = 0;
    QElapsedTimer turn;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longest = std::max(longest, turn.restart()); });
    ticker.start(5);
    turn.start();
    ClickItem(window->lbTitel, 0);
    WaitForPane(window->RichEdit);
    QTest::qWait(200);  // the pane lays out what shows and paints
    ticker.stop();
    EXPECT_LT(longest, 5000) << "the window stopped answering";
    EXPECT_LT(Kilobytes("VmHWM:") - before, kCapKilobytes);
    EXPECT_GT(window->RichEdit->Lines().Count(), 0);
  }
}

// Titles picked one after the other faster than their descriptions load: each click drops the
// load under way, wherever the worker is (reading, building tables, scaling a picture), and the
// pane shows the last one picked. Whatever the dropped workers made goes to the GUI thread to be
// destroyed: a Qt object left on a worker's thread makes Qt warn, which stops the suite.
TEST(DescriptionPane, PickingAgainDropsTheLoadUnderWay) {
  const auto description = [](const std::string& Word) {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 MS Gothic;}}" + Word +
        "\\par" + PictRtf(Png(1200, 900), 1500);
    for (int row = 0; rtf.size() < (600u << 10); ++row)
      rtf +=
          "\\trowd\\clbrdrt\\brdrs\\cellx2000\\cellx4000\\pard\\intbl{\\f1 "
          "\\'82\\'a8}\\cell{\\super " +
          std::to_string(row) + "}\\cell\\row{\\footnote noot}";
    return rtf + "}";
  };
  TMenuWindow window(
      "[1]\nSOORT=Talen\nTITEL=Een\nDIRC=a\nEXEC=setup.sh\n"
      "[2]\nSOORT=Talen\nTITEL=Twee\nDIRC=b\nEXEC=setup.sh\n",
      {{"a/comments.txt", description("Eerste")}, {"b/comments.txt", description("Tweede")}});
  window.Show();
  const int living = TThread::Living();  // the window's own, without loaders
  int dropped = 0;                       // clicks that came while a load was still under way
  for (int i = 0; i < 40; ++i) {
    if (window->RichEdit->Lines().Loading()) ++dropped;
    ClickItem(window->lbTitel, i % 2);
    QTest::qWait(i % 5);  // lands the next click at another point of the load
  }
  WaitForPane(window->RichEdit);
  EXPECT_GT(dropped, 20);
  EXPECT_EQ(window->RichEdit->Lines().Strings(0), "Tweede");  // the last title picked
  EXPECT_TRUE(WaitUntil([&] { return TThread::Living() == living; }, 60000));
}

// Closing the window while a description still loads: it closes at once, the worker ends and
// drops what it made.
TEST(DescriptionPane, ClosingWhileLoading) {
  std::string text;
  while (text.size() < (6u << 20)) text += "Een regel tekst van een veel te grote toelichting.\n";
  const int living = TThread::Living();
  {
    TMenuWindow window(Entry("Groot", "g"), {{"g/comments.txt", text}});
    window.Show();
    ClickItem(window->lbTitel, 0);
    EXPECT_TRUE(window->RichEdit->Lines().Loading());
    window.Destroy();
  }
  EXPECT_TRUE(WaitUntil([&] { return TThread::Living() == living; }, 60000));
}

}  // namespace
