// TBackgroundPanel: tiles from the top-left corner with part tiles at the right and bottom,
// plain panel painting without a picture, any graphic through SetPicture.

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string_view>

#include "common/Embedded.h"
#include "controls/BackgroundPanel.h"
#include "vcl/Forms.h"
#include "vcl/Jpeg.h"
#include "vcl/PictureFiles.h"
#include "vcl/StdCtrls.h"
#include "winapi/Resources.h"

namespace {

// TColor keeps red in its low byte and blue in its third byte, the reverse of QRgb's order, so the
// channels are taken apart one by one after ColorToRGB has turned the colour into a plain RGB
// value.
QRgb Rgb(TColor Color) {
  const TColor c = ColorToRGB(Color);
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

class BackgroundPanelTest : public ::testing::Test {
 protected:
  // Every test starts with a 600 x 450 form holding a 50 x 23 panel at (10, 20), and waits until
  // the form's window is exposed so that later grabs hold painted pixels.
  void SetUp() override {
    Form->SetClientWidth(600);
    Form->SetClientHeight(450);
    Panel = Create<TBackgroundPanel>(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(10, 20, 50, 23);
    Form->Loaded();
    Panel->Loaded();
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Widget()));
  }

  // A 7 x 5 bitmap whose every pixel differs from the others.
  TOwned<TPicture> Tile() {
    TOwned<TPicture> picture = New<TPicture>();
    TBitmap* bitmap = picture->Bitmap();
    bitmap->SetSize(7, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        // Red steps by 30 across and green by 50 down, so each of the 35 pixels differs from the
        // others and a tile laid from the wrong offset would show.
        bitmap->Canvas().Brush.Color = RGB(30 * x, 50 * y, 200);
        bitmap->Canvas().FillRect(Rect(x, y, x + 1, y + 1));
      }
    return picture;
  }

  // How many pixels of the panel differ from the tiles of Picture laid from its corner.
  int WrongTiles(const QImage& Picture) {
    const QImage shown = Panel->Widget()->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(Panel->Width(), Panel->Height()));
    int wrong = 0;
    // The modulo lays Picture's tiles from the panel's (0, 0): a 50 x 23 panel over the 7 x 5 tile
    // takes 7 whole tiles and a 1-pixel column across, and 4 whole tiles and 3 rows down. The mask
    // compares colour only, not alpha.
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if ((shown.pixel(x, y) & 0xFFFFFF) !=
            (Picture.pixel(x % Picture.width(), y % Picture.height()) & 0xFFFFFF))
          ++wrong;
    return wrong;
  }

  TOwned<TForm> Form = New<TForm>(nullptr);
  TBackgroundPanel* Panel = nullptr;
};

TEST_F(BackgroundPanelTest, TilesLineUpFromTheCornerAndPartTilesFillTheEdges) {
  const TOwned<TPicture> tile = Tile();
  Panel->SetPicture(tile.get());
  const QImage& image = *tile->Graphic()->Image();
  struct {
    int Width, Height;
  } sizes[] = {{50, 23}, {7, 5}, {6, 4}, {71, 51}, {300, 200}};  // growing never moves a tile
  // 6 x 4 is smaller than one tile, so it shows a single cut tile; 71 x 51 leaves a part tile of 1
  // pixel at the right and the bottom.
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.Width << " x " << s.Height);
    Panel->SetBounds(10, 20, s.Width, s.Height);
    EXPECT_EQ(WrongTiles(image), 0);
  }
}

TEST_F(BackgroundPanelTest, TheJpegTilesThePanel) {
  Panel->Picture()->LoadGraphic<TJPEGImage>(Embedded("BACKGROUNDPANEL_PICTURE"));
  const QImage& image = *Panel->Picture()->Graphic()->Image();
  ASSERT_EQ(image.size(), QSize(214, 171));
  // 580 x 420 holds two whole tiles across and two down, with part tiles of 152 and 78 pixels at
  // the right and the bottom.
  for (const auto& size :
       {QSize(100, 60), QSize(214, 171), QSize(580, 420)}) {  // smaller: one tile, cut
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    Panel->SetBounds(0, 0, size.width(), size.height());
    EXPECT_EQ(WrongTiles(image), 0);
  }
}

// Without a picture, or with one that has no width or no height, the panel is a plain panel.
TEST_F(BackgroundPanelTest, PaintsAsAPlainPanelWithoutAPicture) {
  TPanel* plain = Create<TPanel>(Form.get());
  plain->SetParent(Form.get());
  // Both panels get the same size, colour and caption, so the picture of the plain one is what the
  // background panel must show pixel for pixel.
  for (TPanel* p : {static_cast<TPanel*>(Panel), plain}) {
    p->SetBounds(p == plain ? 300 : 10, 20, 120, 40);
    p->SetColor(clYellow);
    p->SetCaption("Hallo");
  }
  const QImage expected = plain->Widget()->grab().toImage();

  TOwned<TPicture> noWidth = New<TPicture>();
  noWidth->Bitmap()->SetSize(0, 5);
  TOwned<TPicture> noHeight = New<TPicture>();
  noHeight->Bitmap()->SetSize(5, 0);
  const TOwned<TPicture> tile = Tile();
  struct {
    const char* Name;
    const TPicture* Picture;
  } cases[] = {{"a bitmap 0 wide", noWidth.get()},
               {"a bitmap 0 high", noHeight.get()},
               {"an empty picture", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Setting the tile first makes each case replace a picture that was painting, rather than
    // start from none.
    Panel->SetPicture(tile.get());
    Panel->SetPicture(c.Picture);
    EXPECT_EQ(Panel->Widget()->grab().toImage(), expected);
  }
}

TEST_F(BackgroundPanelTest, TakesAnyGraphicAndKeepsItsOwnCopy) {
  Panel->SetBounds(0, 0, 300, 200);
  Panel->SetColor(clAqua);
  TOwned<TPicture> jpeg = New<TPicture>();
  jpeg->LoadGraphic<TJPEGImage>(Embedded("BACKGROUNDPANEL_PICTURE"));
  Panel->SetPicture(jpeg.get());
  EXPECT_EQ(Panel->Picture()->Width(), 214);
  // A different Graphic object shows that SetPicture made its own copy instead of keeping jpeg's.
  EXPECT_NE(Panel->Picture()->Graphic(), jpeg->Graphic());
  EXPECT_EQ(WrongTiles(*jpeg->Graphic()->Image()), 0);

  // An icon: where it is transparent, the panel's own colour shows (its background erase).
  TOwned<TPicture> icon = New<TPicture>();
  icon->LoadGraphic<TIcon>(Embedded("MAINICON", RT_GROUP_ICON));
  Panel->SetPicture(icon.get());
  const QImage tile = *icon->Graphic()->Image();
  const QImage shown = Panel->Widget()->grab().toImage();
  int clear = 0, opaque = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      // The modulo takes the icon's image as 32 x 32; pixels with partial alpha are blended, so
      // neither check counts them.
      const QRgb t = tile.pixel(x % 32, y % 32);
      if (qAlpha(t) == 0) {
        ++clear;
        ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, Rgb(clAqua) & 0xFFFFFF) << x << ", " << y;
      } else if (qAlpha(t) == 255) {
        ++opaque;
        ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, t & 0xFFFFFF) << x << ", " << y;
      }
    }
  // Both counts above zero show that the icon has clear and opaque pixels, so neither check passed
  // without being tried.
  EXPECT_GT(clear, 0);
  EXPECT_GT(opaque, 0);
}

TEST_F(BackgroundPanelTest, ATransparentLabelShowsTheTilesAroundItsText) {
  const TOwned<TPicture> tile = Tile();
  Panel->SetPicture(tile.get());
  Panel->SetBounds(0, 0, 200, 60);
  TLabel* label = Create<TLabel>(Form.get());
  label->SetParent(Panel);
  label->SetAutoSize(false);
  label->SetBounds(20, 10, 160, 40);
  label->SetAlignment(TAlignment::taCenter);
  label->SetLayout(TTextLayout::tlCenter);
  label->SetTransparent(true);
  label->SetCaption("ab");
  // The panel sits at (0, 0) here, so coordinates in shown are panel coordinates, and the grab of
  // the form holds the label's painting over the panel's tiles.
  const QImage shown = Form->Widget()->grab(QRect(Panel->Left(), Panel->Top(), 200, 60)).toImage();
  const QImage& image = *tile->Graphic()->Image();
  // The label's corners hold no text.
  for (const QPoint p : {QPoint(21, 11), QPoint(178, 11), QPoint(21, 48), QPoint(178, 48)})
    EXPECT_EQ(shown.pixel(p) & 0xFFFFFF, image.pixel(p.x() % 7, p.y() % 5) & 0xFFFFFF)
        << p.x() << ", " << p.y();
  // The text itself is drawn: some pixel in the middle differs from the tiles.
  int text = 0;
  // The middle 40 x 40 of the label, which spans x 20 to 180 and y 10 to 50, is where its centred
  // text lies.
  for (int y = 10; y < 50; ++y)
    for (int x = 80; x < 120; ++x)
      if ((shown.pixel(x, y) & 0xFFFFFF) != (image.pixel(x % 7, y % 5) & 0xFFFFFF)) ++text;
  EXPECT_GT(text, 0);
}

}  // namespace
