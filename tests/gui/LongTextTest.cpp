// Text too long for where it is shown: outside text is cut to a bounded start that reads as
// the whole would (UTF-8 or Windows-1252, never half a character); a label ends such text in
// "..." within the part its parent shows; a caption of 50 MB costs no more than its start.

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "vcl/Forms.h"
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

namespace {

TEST(LongText, BoundedTextReadsAsTheWhole) {
  struct {
    const char* Name;
    std::string Bytes;
    qsizetype Max;
    QString Expected;
  } cases[] = {
      {"short UTF-8 stays whole", "Café", 10, QString::fromUtf8("Café")},
      {"UTF-8 cut by characters", "ééééé", 3, QString::fromUtf8("ééé")},
      {"Windows-1252 cut by bytes", "Caf\xe9 en th\xe9", 4, QString::fromUtf8("Café")},
      {"a start that looks like UTF-8 is read as the whole is", "\xc3\xa9t\xe9", 2,
       QString::fromUtf8("Ã©")},
      {"no half character: a pair of UTF-16 units stays whole or goes", "a\xf0\x9f\x98\x80z", 2,
       QString("a")},
      {"the pair fits", "a\xf0\x9f\x98\x80z", 3, QString::fromUtf8("a\xf0\x9f\x98\x80")},
      {"nothing asked", "abc", 0, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ToQString(c.Bytes, c.Max), c.Expected);
  }
}

class LabelTest : public testing::Test {
 protected:
  TLabel* NewLabel(const std::string& Caption, TEllipsisPosition Ellipsis) {
    TLabel* label = Create<TLabel>(Form.get());
    label->SetParent(Form.get());
    label->SetAutoSize(false);
    label->SetTransparent(false);
    label->SetColor(clYellow);
    label->SetAlignment(TAlignment::taCenter);
    label->Font().Height = -20;
    label->FontChanged();
    label->SetCaption(Caption);
    label->SetEllipsisPosition(Ellipsis);
    return label;
  }
  TOwned<TForm> Form = New<TForm>(nullptr);
};

TEST_F(LabelTest, EndsInDotsWithinWhatItsParentShows) {
  Form->SetBounds(0, 0, 400, 200);
  const int clientWidth = Form->ClientWidth();
  const std::string title(200, 'W');
  // Wider than the form: only the part the form shows counts, as for the window's title.
  TLabel* elided = NewLabel(title, TEllipsisPosition::epEndEllipsis);
  elided->SetBounds(0, 10, clientWidth + 30, 30);
  const QString dots = QFontMetrics(ToQFont(elided->Font()))
                           .elidedText(QString::fromStdString(title), Qt::ElideRight, clientWidth);
  ASSERT_TRUE(dots.endsWith(QChar(0x2026)));
  TLabel* expected = NewLabel(dots.toStdString(), TEllipsisPosition::epNone);
  expected->SetBounds(0, 50, clientWidth, 30);
  TLabel* cut = NewLabel(title, TEllipsisPosition::epNone);
  cut->SetBounds(0, 90, clientWidth + 30, 30);

  const QRect shown(0, 0, clientWidth, 30);
  const QImage want = expected->Widget()->grab().toImage();
  EXPECT_EQ(elided->Widget()->grab(shown).toImage(), want);
  EXPECT_NE(cut->Widget()->grab(shown).toImage(), want);
  // A text that fits is drawn as it is, centred in the whole label.
  TLabel* fits = NewLabel("Kort", TEllipsisPosition::epEndEllipsis);
  TLabel* plain = NewLabel("Kort", TEllipsisPosition::epNone);
  fits->SetBounds(0, 130, clientWidth + 30, 30);
  plain->SetBounds(0, 130, clientWidth + 30, 30);
  EXPECT_EQ(fits->Widget()->grab().toImage(), plain->Widget()->grab().toImage());
}

TEST_F(LabelTest, AHugeCaptionCostsItsStart) {
  Form->SetBounds(0, 0, 640, 200);
  const std::string huge(50 * 1024 * 1024, 'W');
  const auto start = std::chrono::steady_clock::now();
  TLabel* label = NewLabel("", TEllipsisPosition::epEndEllipsis);
  label->SetAutoSize(true);
  label->SetCaption(huge);
  const int measured = label->Width();
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 640, 40);
  (void)label->Widget()->grab();
  // Laying out 50 million characters takes minutes; the start of them, far less than this.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(label->Caption().size(), huge.size());  // the caption itself is kept whole
  EXPECT_EQ(static_cast<QLabel*>(label->Widget())->text().size(), TLabel::MAX_SHOWN_CHARS);
  EXPECT_GT(measured, 640);
}

}  // namespace
