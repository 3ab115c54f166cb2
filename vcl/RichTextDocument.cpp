#include "vcl/RichTextDocument.h"

#include <QImage>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxUnbroken = 200;
constexpr int kMaxParagraph = 32768;
constexpr QChar kZeroWidthSpace(0x200B);

// Puts a zero-width space into every run of kMaxUnbroken characters without a break; counts on
// from one piece of a paragraph to the next.
class TBreaks {
 public:
  QString Breakable(const QString& Text) {
    QString out;
    out.reserve(Text.size() + Text.size() / kMaxUnbroken);
    for (QChar c : Text) {
      out += c;
      FUnbroken = c.isSpace() ? 0 : FUnbroken + 1;
      if (FUnbroken == kMaxUnbroken) {
        out += kZeroWidthSpace;
        FUnbroken = 0;
      }
    }
    return out;
  }
  void NewParagraph() { FUnbroken = 0; }

 private:
  int FUnbroken = 0;
};

// Twips (1/1440 inch) in the document's pixels, 96 to the inch.
qreal Pixels(int Twips) { return Twips / 15.0; }

QColor ToColor(const TRtfColor& Color) { return QColor(Color.Red, Color.Green, Color.Blue); }

// Tab stops count from the page's left edge in rich text, and from the start of the line in
// Qt: here, from the start of a paragraph's first line.
QTextBlockFormat BlockFormat(const TRtfParaFormat& Para) {
  QTextBlockFormat block;
  switch (Para.Alignment) {
    case TRtfAlignment::Left: block.setAlignment(Qt::AlignLeft); break;
    case TRtfAlignment::Center: block.setAlignment(Qt::AlignHCenter); break;
    case TRtfAlignment::Right: block.setAlignment(Qt::AlignRight); break;
    case TRtfAlignment::Justify: block.setAlignment(Qt::AlignJustify); break;
  }
  block.setLeftMargin(Pixels(std::max(Para.LeftIndent, 0)));
  block.setRightMargin(Pixels(std::max(Para.RightIndent, 0)));
  block.setTextIndent(Pixels(Para.FirstIndent));
  block.setTopMargin(Pixels(std::max(Para.SpaceBefore, 0)));
  block.setBottomMargin(Pixels(std::max(Para.SpaceAfter, 0)));
  const int lineStart = std::max(Para.LeftIndent, 0) + Para.FirstIndent;
  QList<QTextOption::Tab> tabs;
  for (int stop : Para.TabStops)
    if (stop > lineStart) tabs.append(QTextOption::Tab(Pixels(stop - lineStart), QTextOption::LeftTab));
  // A hanging indent stops the first tab at the indent, as word processors do: the text of a
  // list item then lines up after its bullet or number.
  if (Para.FirstIndent < 0) tabs.append(QTextOption::Tab(Pixels(-Para.FirstIndent), QTextOption::LeftTab));
  std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
  if (!tabs.isEmpty()) block.setTabPositions(tabs);
  return block;
}

QTextCharFormat CharFormat(const TRtfCharFormat& Format) {
  QTextCharFormat format;
  if (!Format.FontName.empty()) format.setFontFamilies({QString::fromStdString(Format.FontName)});
  format.setFontPointSize(std::clamp(Format.HalfPoints, 2, 3276) / 2.0);
  format.setFontWeight(Format.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(Format.Italic);
  format.setFontUnderline(Format.Underline);
  format.setFontStrikeOut(Format.StrikeOut);
  if (Format.Color) format.setForeground(ToColor(*Format.Color));
  if (Format.Highlight) format.setBackground(ToColor(*Format.Highlight));
  return format;
}

// The Qt formats of the runs met so far: a document uses a few formats over and over, and
// making a Qt format anew for every run costs more than the text.
class TFormats {
 public:
  const QTextCharFormat& Of(const TRtfCharFormat& Format) {
    for (const auto& [rtf, qt] : FKnown)
      if (rtf == Format) return qt;
    if (FKnown.size() == kKept) FKnown.erase(FKnown.begin());
    return FKnown.emplace_back(Format, CharFormat(Format)).second;
  }

 private:
  static constexpr std::size_t kKept = 32;
  std::vector<std::pair<TRtfCharFormat, QTextCharFormat>> FKnown;
};

void InsertPicture(QTextCursor& Cursor, const TRtfPicture& Picture, int Number) {
  QImage image;
  const char* kind = Picture.Kind == TRtfPicture::TKind::Png ? "PNG" : "JPEG";
  if (!image.loadFromData(reinterpret_cast<const uchar*>(Picture.Data.data()),
                          static_cast<int>(std::min<std::size_t>(Picture.Data.size(), INT_MAX)), kind))
    return;  // a damaged picture shows as nothing
  const QUrl name(QStringLiteral("rtf-picture:%1").arg(Number));
  Cursor.document()->addResource(QTextDocument::ImageResource, name, image);
  QTextImageFormat format;
  format.setName(name.toString());
  format.setWidth(Picture.WidthTwips > 0 ? Pixels(Picture.WidthTwips) : image.width());
  format.setHeight(Picture.HeightTwips > 0 ? Pixels(Picture.HeightTwips) : image.height());
  Cursor.insertImage(format);
}

}  // namespace

QString DisplayablePlainText(const QString& Text) {
  TBreaks breaks;
  QString out;
  out.reserve(Text.size() + Text.size() / kMaxUnbroken);
  int line = 0;
  for (QChar c : Text) {
    if (c == QLatin1Char('\n')) line = -1;
    if (++line > kMaxParagraph) {
      out += QLatin1Char('\n');
      line = 1;
    }
    out += c;
  }
  return breaks.Breakable(out);
}

void FillTextDocument(QTextDocument& Document, const TRtfDocument& Rtf) {
  Document.clear();
  QTextOption option = Document.defaultTextOption();
  option.setTabStopDistance(Pixels(Rtf.DefaultTab));
  Document.setDefaultTextOption(option);

  QTextCursor cursor(&Document);
  cursor.beginEditBlock();
  int pictures = 0;
  bool first = true;
  TBreaks breaks;
  TFormats formats;
  for (const TRtfParagraph& paragraph : Rtf.Paragraphs) {
    const QTextBlockFormat block = BlockFormat(paragraph.Format);
    const QTextCharFormat mark =
        paragraph.Runs.empty() ? QTextCharFormat() : formats.Of(paragraph.Runs.front().Format);
    if (first) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(mark);
      first = false;
    } else {
      cursor.insertBlock(block, mark);
    }
    breaks.NewParagraph();
    int length = 0;  // of the block being filled
    for (const TRtfRun& run : paragraph.Runs) {
      if (run.Picture) {
        InsertPicture(cursor, *run.Picture, ++pictures);
        continue;
      }
      const QTextCharFormat& format = formats.Of(run.Format);
      QString text = breaks.Breakable(
          QString::fromUtf8(run.Text.data(), static_cast<qsizetype>(run.Text.size())));
      while (!text.isEmpty()) {
        if (length == kMaxParagraph) {  // goes on in a new block
          cursor.insertBlock(block, format);
          length = 0;
        }
        const qsizetype piece = std::min<qsizetype>(text.size(), kMaxParagraph - length);
        cursor.insertText(text.left(piece), format);
        text.remove(0, piece);
        length += static_cast<int>(piece);
      }
    }
  }
  cursor.endEditBlock();
}
