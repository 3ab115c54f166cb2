#include "vcl/RichTextDocument.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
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

QColor ToColor(const TRtfColor& Color) {
  return QColor(Color.Red, Color.Green, Color.Blue);
}

// Lengths of the page in the pane: in proportion, the page's text width being the pane's, and
// never larger than on paper (96 pixels to the inch).
class TScale {
 public:
  TScale(int PaneWidth, int PageTextWidth)
      : FPane(std::max(PaneWidth, 40)),
        FFactor(std::min(1.0 / 15, static_cast<double>(FPane) / std::max(PageTextWidth, 1440))) {}
  qreal Pixels(int Twips) const { return Twips * FFactor; }
  int PaneWidth() const { return FPane; }

 private:
  int FPane;
  double FFactor;
};

// Indents take at most a third of the pane, so that a word of the text still fits beside
// them; the first line never starts left of the pane's edge.
QTextBlockFormat BlockFormat(const TRtfParaFormat& Para, const TScale& Scale) {
  QTextBlockFormat block;
  switch (Para.Alignment) {
    case TRtfAlignment::Left:
      block.setAlignment(Qt::AlignLeft);
      break;
    case TRtfAlignment::Center:
      block.setAlignment(Qt::AlignHCenter);
      break;
    case TRtfAlignment::Right:
      block.setAlignment(Qt::AlignRight);
      break;
    case TRtfAlignment::Justify:
      block.setAlignment(Qt::AlignJustify);
      break;
  }
  qreal left = Scale.Pixels(std::max(Para.LeftIndent, 0));
  qreal right = Scale.Pixels(std::max(Para.RightIndent, 0));
  qreal first = Scale.Pixels(Para.FirstIndent);
  const qreal most = Scale.PaneWidth() / 3.0;
  if (left + right > most) {
    const qreal shrink = most / (left + right);
    left *= shrink;
    right *= shrink;
    first *= shrink;
  }
  first = std::clamp(first, -left, most - left);
  block.setLeftMargin(left);
  block.setRightMargin(right);
  block.setTextIndent(first);
  block.setTopMargin(Scale.Pixels(std::clamp(Para.SpaceBefore, 0, 1440)));
  block.setBottomMargin(Scale.Pixels(std::clamp(Para.SpaceAfter, 0, 1440)));
  // Tab stops count from the page's left edge in rich text, and from the start of the line in
  // Qt: here, from the start of a paragraph's first line.
  const int lineStart = std::max(Para.LeftIndent, 0) + Para.FirstIndent;
  QList<QTextOption::Tab> tabs;
  for (int stop : Para.TabStops)
    if (stop > lineStart)
      tabs.append(QTextOption::Tab(Scale.Pixels(stop - lineStart), QTextOption::LeftTab));
  // A hanging indent stops the first tab at the indent, as word processors do: the text of a
  // list item then lines up after its bullet or number.
  if (first < 0) tabs.append(QTextOption::Tab(-first, QTextOption::LeftTab));
  std::sort(tabs.begin(), tabs.end(),
            [](const auto& a, const auto& b) { return a.position < b.position; });
  if (!tabs.isEmpty()) block.setTabPositions(tabs);
  return block;
}

// Sizes up to MaxHalfPoints: a letter larger than a quarter of the pane leaves no word whole,
// and Qt takes minutes to lay out a page of text in letters of 1638 points.
QTextCharFormat CharFormat(const TRtfCharFormat& Format, int MaxHalfPoints) {
  QTextCharFormat format;
  if (!Format.FontName.empty()) {
    QStringList families = {QString::fromStdString(Format.FontName)};
    if (!Format.AltFontName.empty()) families.append(QString::fromStdString(Format.AltFontName));
    format.setFontFamilies(families);
    // Where neither face is installed, one of the kind the document names.
    switch (Format.Family) {
      case TRtfFontFamily::Any:
        break;
      case TRtfFontFamily::Roman:
        format.setFontStyleHint(QFont::Serif);
        break;
      case TRtfFontFamily::Swiss:
        format.setFontStyleHint(QFont::SansSerif);
        break;
      case TRtfFontFamily::Modern:
        format.setFontStyleHint(QFont::Monospace);
        break;
      case TRtfFontFamily::Script:
        format.setFontStyleHint(QFont::Cursive);
        break;
      case TRtfFontFamily::Decorative:
        format.setFontStyleHint(QFont::Decorative);
        break;
    }
  }
  const int halfPoints = std::clamp(Format.HalfPoints, 2, std::max(MaxHalfPoints, 24));
  format.setFontPointSize(halfPoints / 2.0);
  format.setFontWeight(Format.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(Format.Italic);
  format.setFontUnderline(Format.Underline);
  format.setFontStrikeOut(Format.StrikeOut);
  if (Format.Color) format.setForeground(ToColor(*Format.Color));
  if (Format.Highlight) format.setBackground(ToColor(*Format.Highlight));
  switch (Format.Vertical) {
    case TRtfVertical::Baseline:
      break;
    case TRtfVertical::Super:
      format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
      break;
    case TRtfVertical::Sub:
      format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
      break;
  }
  // Raised or lowered by a part of the font's height.
  if (Format.Raise != 0 && Format.Vertical == TRtfVertical::Baseline)
    format.setBaselineOffset(std::clamp(100.0 * Format.Raise / halfPoints, -100.0, 100.0));
  switch (Format.Capitals) {
    case TRtfCapitals::None:
      break;
    case TRtfCapitals::All:
      format.setFontCapitalization(QFont::AllUppercase);
      break;
    case TRtfCapitals::Small:
      format.setFontCapitalization(QFont::SmallCaps);
      break;
  }
  return format;
}

class TBuilder {
 public:
  TBuilder(const TRtfDocument& Rtf, QTextDocument& Document, int PaneWidth,
           const std::atomic<bool>& Cancel)
      : FRtf(Rtf),
        FDocument(Document),
        FScale(PaneWidth, Rtf.PageTextWidth),
        FCancel(Cancel),
        FCursor(&Document) {
    FFormats.resize(Rtf.CharFormats.size());
  }

  bool Build() {
    FCursor.beginEditBlock();
    const auto& body = FRtf.Paragraphs;
    for (std::size_t i = 0; i < body.size();) {
      if (FCancel.load(std::memory_order_relaxed)) return false;
      if (body[i].Table >= 0) {
        std::size_t end = i;
        while (end < body.size() && body[end].Table == body[i].Table) ++end;
        if (!Table(body, i, end)) return false;
        i = end;
      } else {
        Paragraph(body[i]);
        ++i;
      }
    }
    if (!FRtf.Notes.empty()) {
      // A rule, then the notes, as at the foot of a page.
      QTextBlockFormat rule;
      rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                       QTextLength(QTextLength::PercentageLength, 40));
      NextBlock(rule, QTextCharFormat());
      for (const TRtfParagraph& note : FRtf.Notes) {
        if (FCancel.load(std::memory_order_relaxed)) return false;
        Paragraph(note);
      }
    }
    FCursor.endEditBlock();
    return true;
  }

 private:
  const QTextCharFormat& Format(std::uint32_t Index) {
    // A quarter of the pane in pixels, as half points (96 pixels and 72 points to the inch).
    if (!FFormats[Index])
      FFormats[Index] = CharFormat(FRtf.CharFormats[Index], FScale.PaneWidth() * 3 / 8);
    return *FFormats[Index];
  }

  // Starts a block: the one the cursor stands in while it is still unused, else a new one.
  void NextBlock(const QTextBlockFormat& Block, const QTextCharFormat& Mark) {
    if (FFreshBlock) {
      FCursor.setBlockFormat(Block);
      FCursor.setBlockCharFormat(Mark);
      FFreshBlock = false;
    } else {
      FCursor.insertBlock(Block, Mark);
    }
  }

  void Paragraph(const TRtfParagraph& Paragraph) {
    const QTextBlockFormat block = BlockFormat(FRtf.FormatOf(Paragraph), FScale);
    NextBlock(block,
              Paragraph.Runs.empty() ? QTextCharFormat() : Format(Paragraph.Runs.front().Format));
    FBreaks.NewParagraph();
    int length = 0;  // of the block being filled
    for (const TRtfRun& run : Paragraph.Runs) {
      if (run.Picture) {
        Picture(*run.Picture);
        continue;
      }
      const QTextCharFormat& format = Format(run.Format);
      QString text = FBreaks.Breakable(
          QString::fromUtf8(run.Text.data(), static_cast<qsizetype>(run.Text.size())));
      while (!text.isEmpty()) {
        if (length == kMaxParagraph) {  // goes on in a new block
          FCursor.insertBlock(block, format);
          length = 0;
        }
        const qsizetype piece = std::min<qsizetype>(text.size(), kMaxParagraph - length);
        FCursor.insertText(text.left(piece), format);
        text.remove(0, piece);
        length += static_cast<int>(piece);
      }
    }
  }

  // The paragraphs [Begin, End) of one table; false when cancelled meanwhile.
  bool Table(const std::vector<TRtfParagraph>& Body, std::size_t Begin, std::size_t End) {
    const TRtfTable& table = FRtf.Tables[static_cast<std::size_t>(Body[Begin].Table)];
    int rows = static_cast<int>(table.Rows.size());
    int columns = 1;
    for (const TRtfRowFormat& row : table.Rows)
      columns = std::max(columns, static_cast<int>(row.Cells.size()));
    for (std::size_t i = Begin; i < End; ++i) {
      rows = std::max(rows, Body[i].Row + 1);
      columns = std::max(columns, Body[i].Cell + 1);
    }
    const auto rowFormat = [&](int Row) -> const TRtfRowFormat* {
      return Row < static_cast<int>(table.Rows.size()) ? &table.Rows[static_cast<std::size_t>(Row)]
                                                       : nullptr;
    };

    // The columns' widths, in proportion to the widest row's cells.
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    const TRtfRowFormat* widest = nullptr;
    for (const TRtfRowFormat& row : table.Rows)
      if (!widest || row.Cells.size() > widest->Cells.size()) widest = &row;
    if (widest && static_cast<int>(widest->Cells.size()) == columns) {
      QList<QTextLength> widths;
      int left = widest->Left, total = 0;
      std::vector<int> w;
      for (const TRtfCellFormat& cell : widest->Cells) {
        w.push_back(std::max(cell.RightEdge - left, 1));
        left = std::max(cell.RightEdge, left);
        total += w.back();
      }
      for (int width : w)
        widths.append(
            QTextLength(QTextLength::PercentageLength, 100.0 * width / std::max(total, 1)));
      format.setColumnWidthConstraints(widths);
    }
    NextBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTable* qtable = FCursor.insertTable(rows, columns, format);

    // Each cell's border, alignment and paragraphs.
    std::vector<bool> used(static_cast<std::size_t>(rows * columns));
    for (std::size_t i = Begin; i < End; ++i) {
      const TRtfParagraph& paragraph = Body[i];
      QTextTableCell cell = qtable->cellAt(paragraph.Row, paragraph.Cell);
      auto&& first = used[static_cast<std::size_t>(paragraph.Row * columns + paragraph.Cell)];
      FCursor = first ? cell.lastCursorPosition() : cell.firstCursorPosition();
      FFreshBlock = !first;
      first = true;
      Paragraph(paragraph);
      if (FCancel.load(std::memory_order_relaxed)) return false;
    }
    for (int r = 0; r < rows; ++r) {
      if (FCancel.load(std::memory_order_relaxed)) return false;
      const TRtfRowFormat* row = rowFormat(r);
      const int defined = row ? static_cast<int>(row->Cells.size()) : 0;
      for (int c = 0; c < std::min(defined, columns); ++c) {
        const TRtfCellFormat& cell = row->Cells[static_cast<std::size_t>(c)];
        QTextTableCellFormat cellFormat;
        const qreal widths[4] = {cell.Borders[0] ? 1.0 : 0.0, cell.Borders[1] ? 1.0 : 0.0,
                                 cell.Borders[2] ? 1.0 : 0.0, cell.Borders[3] ? 1.0 : 0.0};
        cellFormat.setTopBorder(widths[0]);
        cellFormat.setLeftBorder(widths[1]);
        cellFormat.setBottomBorder(widths[2]);
        cellFormat.setRightBorder(widths[3]);
        cellFormat.setBorderBrush(QBrush(Qt::black));
        cellFormat.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        cellFormat.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        cellFormat.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        cellFormat.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        cellFormat.setPadding(2);
        switch (cell.Align) {
          case TRtfCellAlign::Top:
            cellFormat.setVerticalAlignment(QTextCharFormat::AlignTop);
            break;
          case TRtfCellAlign::Center:
            cellFormat.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            break;
          case TRtfCellAlign::Bottom:
            cellFormat.setVerticalAlignment(QTextCharFormat::AlignBottom);
            break;
        }
        qtable->cellAt(r, c).setFormat(cellFormat);
      }
      // A row of fewer cells than the table has columns: its last cell spans the rest.
      if (defined > 0 && defined < columns)
        qtable->mergeCells(r, defined - 1, 1, columns - defined + 1);
    }
    // Merged cells, across and down, where the document says so.
    for (int r = 0; r < rows; ++r) {
      if (FCancel.load(std::memory_order_relaxed)) return false;
      const TRtfRowFormat* row = rowFormat(r);
      if (!row) continue;
      for (int c = 0; c < static_cast<int>(row->Cells.size()) && c < columns; ++c) {
        const TRtfCellFormat& cell = row->Cells[static_cast<std::size_t>(c)];
        if (cell.MergeFirst) {
          int span = 1;
          while (c + span < static_cast<int>(row->Cells.size()) &&
                 row->Cells[static_cast<std::size_t>(c + span)].Merged)
            ++span;
          if (span > 1) qtable->mergeCells(r, c, 1, std::min(span, columns - c));
        }
        if (cell.VMergeFirst) {
          int span = 1;
          for (const TRtfRowFormat* below = rowFormat(r + span);
               below && c < static_cast<int>(below->Cells.size()) &&
               below->Cells[static_cast<std::size_t>(c)].VMerged;
               below = rowFormat(r + span))
            ++span;
          if (span > 1) qtable->mergeCells(r, c, std::min(span, rows - r), 1);
        }
      }
    }
    FCursor = qtable->lastCursorPosition();
    FCursor.movePosition(QTextCursor::NextBlock);
    FFreshBlock = true;  // the empty block that Qt keeps after a table
    return true;
  }

  // The size a picture shows at: its own, no wider than the pane.
  QSizeF ShownSize(const TRtfPicture& Picture, QSize Own) const {
    qreal w = Picture.WidthTwips > 0 ? Picture.WidthTwips / 15.0 : Own.width();
    qreal h = Picture.HeightTwips > 0 ? Picture.HeightTwips / 15.0 : Own.height();
    if (w <= 0 || h <= 0) w = h = 32;  // no size given: a small square
    const qreal most = FScale.PaneWidth() - 8;
    if (w > most) {
      h *= most / w;
      w = most;
    }
    return QSizeF(w, std::max<qreal>(h, 1));
  }

  void Picture(const TRtfPicture& Picture) {
    QImage image;
    QSize own;
    if (Picture.Kind != TRtfPicture::TKind::Other) {
      QByteArray data = QByteArray::fromRawData(
          Picture.Data.data(),
          static_cast<qsizetype>(std::min<std::size_t>(Picture.Data.size(), INT_MAX)));
      QBuffer buffer(&data);
      QImageReader reader(&buffer, Picture.Kind == TRtfPicture::TKind::Png ? "PNG" : "JPEG");
      own = reader.size();
      const std::size_t pixels = own.isValid() ? static_cast<std::size_t>(own.width()) *
                                                     static_cast<std::size_t>(own.height())
                                               : 0;
      if (pixels > 0 && pixels <= PANE_MAX_PICTURE_PIXELS - FPixels) {
        FPixels += pixels;
        image = reader.read();
      }
    }
    const QSizeF shown = ShownSize(Picture, own);
    QString name;
    if (!image.isNull()) {
      // Kept at twice the size it shows at, not larger: a photograph of 5600 pixels shown in
      // a narrow pane would hold its full size in memory for nothing.
      if (image.width() > 2 * shown.width() + 1)
        image = image.scaled((2 * shown).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      name = QStringLiteral("rtf-picture:%1").arg(++FPictures);
      FDocument.addResource(QTextDocument::ImageResource, QUrl(name), image);
    } else {
      name = Placeholder(shown.toSize());
    }
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(shown.width());
    format.setHeight(shown.height());
    FCursor.insertImage(format);
  }

  // A frame of Size where a picture cannot show: one per size, shared.
  QString Placeholder(QSize Size) {
    Size = Size.expandedTo(QSize(2, 2)).boundedTo(QSize(4096, 4096));
    const auto key = std::pair(Size.width(), Size.height());
    if (const auto found = FPlaceholders.find(key); found != FPlaceholders.end())
      return found->second;
    // Set pixel by pixel: a painter would bring fonts and the paint engine onto the worker.
    QImage frame(Size, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    const QRgb grey = qRgb(128, 128, 128);
    for (int x = 0; x < Size.width(); ++x) {
      frame.setPixel(x, 0, grey);
      frame.setPixel(x, Size.height() - 1, grey);
    }
    for (int y = 0; y < Size.height(); ++y) {
      frame.setPixel(0, y, grey);
      frame.setPixel(Size.width() - 1, y, grey);
    }
    const QString name =
        QStringLiteral("rtf-placeholder:%1x%2").arg(Size.width()).arg(Size.height());
    FDocument.addResource(QTextDocument::ImageResource, QUrl(name), frame);
    return FPlaceholders[key] = name;
  }

  const TRtfDocument& FRtf;
  QTextDocument& FDocument;
  TScale FScale;
  const std::atomic<bool>& FCancel;
  QTextCursor FCursor;
  bool FFreshBlock = true;  // the document's first block waits for its text
  TBreaks FBreaks;
  std::vector<std::optional<QTextCharFormat>> FFormats;  // made once per format
  std::size_t FPixels = 0;
  int FPictures = 0;
  std::map<std::pair<int, int>, QString> FPlaceholders;
};

}  // namespace

QString DisplayablePlainText(const QString& Text) {
  TBreaks breaks;
  QString out;
  out.reserve(Text.size() + Text.size() / kMaxUnbroken);
  int line = 0;
  std::size_t lines = 1;
  for (QChar c : Text) {
    if (c == QLatin1Char('\n')) {
      if (++lines > RTF_MAX_PARAGRAPHS) break;
      line = -1;
    }
    if (++line > kMaxParagraph) {
      out += QLatin1Char('\n');
      line = 1;
    }
    out += c;
  }
  return breaks.Breakable(out);
}

bool FillTextDocument(QTextDocument& Document, const TRtfDocument& Rtf, int PaneWidth,
                      const std::atomic<bool>& Cancel) {
  Document.setUndoRedoEnabled(false);  // the pane's own text needs no undo
  QTextOption option = Document.defaultTextOption();
  option.setTabStopDistance(
      std::max<qreal>(TScale(PaneWidth, Rtf.PageTextWidth).Pixels(Rtf.DefaultTab), 4));
  Document.setDefaultTextOption(option);
  return TBuilder(Rtf, Document, PaneWidth, Cancel).Build();
}

void FitWordsToWidth(QTextDocument& Document, qreal Width) {
  // Real headings are short and come early: past this many characters of large text, or runs
  // of any, the rest stays as it is, so that a hostile description costs no more.
  constexpr qsizetype kMaxMeasured = 1 << 16;
  constexpr int kMaxRuns = 1 << 16;
  const QFont base = Document.defaultFont();
  const qreal baseSize = QFontInfo(base).pointSizeF();

  // The formats of headings: text set in points (text without a size is the pane's own), a
  // quarter larger than the pane's font or more. Each with its words' widths as measured.
  struct THeading {
    QFontMetricsF Metrics;
    QHash<QString, qreal> Words;
  };
  const QList<QTextFormat> formats = Document.allFormats();
  std::vector<std::optional<THeading>> headings(static_cast<std::size_t>(formats.size()));
  bool any = false;
  for (qsizetype i = 0; i < formats.size(); ++i) {
    const QTextFormat& format = formats[i];
    if (!format.isCharFormat() || format.isImageFormat() ||
        format.toCharFormat().fontPointSize() <= 1.25 * baseSize)
      continue;
    headings[static_cast<std::size_t>(i)].emplace(
        THeading{QFontMetricsF(format.toCharFormat().font().resolve(base)), {}});
    any = true;
  }
  if (!any) return;

  struct TShrink {
    int Position, Length;
    QTextCharFormat Format;
  };
  std::vector<TShrink> shrinks;  // made once the walk is over: a change merges fragments
  qsizetype measured = 0;
  int runs = 0;
  for (QTextBlock block = Document.begin();
       block.isValid() && measured < kMaxMeasured && runs < kMaxRuns; block = block.next()) {
    const QTextBlockFormat para = block.blockFormat();
    const qreal line = Width - 2 * Document.documentMargin() - para.leftMargin() -
                       para.rightMargin() - std::max<qreal>(para.textIndent(), 0);
    for (auto it = block.begin(); !it.atEnd() && measured < kMaxMeasured; ++it, ++runs) {
      const QTextFragment fragment = it.fragment();
      const auto index = static_cast<std::size_t>(fragment.charFormatIndex());
      if (index >= headings.size() || !headings[index] || line <= 0) continue;
      if (QTextCursor(block).currentFrame() != Document.rootFrame()) break;  // a table cell
      THeading& heading = *headings[index];
      const QString text = fragment.text();
      measured += text.size();
      qreal widest = 0;
      for (qsizetype start = 0, end = 0; start < text.size(); start = end + 1) {
        end = start;
        while (end < text.size() && !text[end].isSpace() && text[end] != QChar(0x200B)) ++end;
        // A word too short to be wider than the line, even in the font's widest letters, is
        // not measured: most words of a heading.
        if (end == start || (end - start) * heading.Metrics.maxWidth() < line - 1) continue;
        const QString word = text.mid(start, end - start);
        auto known = heading.Words.constFind(word);
        if (known == heading.Words.constEnd())
          known = heading.Words.insert(word, heading.Metrics.horizontalAdvance(word));
        widest = std::max(widest, *known);
      }
      if (widest <= line) continue;
      // In whole half points, a little below the exact size: the layout rounds too.
      QTextCharFormat format = fragment.charFormat();
      const qreal size = format.fontPointSize();
      const qreal fitted = std::max(baseSize, std::floor(2 * size * (line - 1) / widest) / 2);
      if (fitted >= size) continue;
      format.setFontPointSize(fitted);
      shrinks.push_back({fragment.position(), fragment.length(), format});
    }
  }
  QTextCursor cursor(&Document);
  for (const TShrink& shrink : shrinks) {
    cursor.setPosition(shrink.Position);
    cursor.setPosition(shrink.Position + shrink.Length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(shrink.Format);
  }
}
