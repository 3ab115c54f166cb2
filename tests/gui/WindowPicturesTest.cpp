// The menu window's picture controls as the definition builds them: three hover buttons on
// the one player, with their pictures, sounds and sizes per state; the tiled JPEG; the icon.

#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Browsing.h"
#include "MenuWindow.h"
#include "common/PacedOutput.h"
#include "common/Pump.h"
#include "common/TestSounds.h"
#include "vcl/Jpeg.h"
#include "vcl/PictureFiles.h"

namespace {

const char kMenu[] =
    "CDTITEL=Plaatjes\r\n[p]\r\nSOORT=Spellen\r\nTITEL=Dammen\r\nDIRC=dam\r\nEXEC=setup.exe\r\n";

struct TSize {
  int Width, Height;
  bool operator==(const TSize&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TSize& s) {
  return os << s.Width << " x " << s.Height;
}
TSize SizeOf(const TControl* c) {
  return {c->Width(), c->Height()};
}
TSize SizeOf(const TPicture* p) {
  return {p->Width(), p->Height()};
}

class WindowPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PumpUntil([] { return TThread::Living() == 0; }));
  }
  void TearDown() override {
    Window.reset();
    EXPECT_TRUE(PumpUntil([] { return TThread::Living() == 0; }));
  }
  TMenuWindow& Show() {
    Window = std::make_unique<TMenuWindow>(kMenu);
    Window->Show();
    (*Window)->SetClientWidth(670);
    (*Window)->SetClientHeight(459);
    return *Window;
  }
  // A point on the bare background, away from every button.
  void Leave() { QTest::mouseMove((*Window)->BackgroundPanel->Widget(), QPoint(3, 300)); }

  TPacedOutput Output;
  // The presses click the buttons: the shell's requests are taken here, nothing starts.
  TRecordedShell Shell;
  std::unique_ptr<TMenuWindow> Window;
};

TEST_F(WindowPicturesTest, TheButtonsAndThePanelAsDefined) {
  TMenuWindow& window = Show();
  struct {
    THoverButton* Button;
    const char* Hint;
    TSize Normal, Glow, Pressed;
  } buttons[] = {
      {window->hvInstall,
       "Klik om het gekozen programma te installeren...",
       {253, 82},
       {253, 82},
       {253, 82}},
      {window->hvEmail, "Wil je een e-mail versturen? (Alt+E)", {32, 32}, {32, 31}, {32, 32}},
      {window->hvHome, "Wil je naar mijn Homepage? (Alt+H)", {33, 33}, {32, 32}, {33, 30}},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.Hint);
    EXPECT_EQ(b.Button->Parent(), window->BackgroundPanel);
    EXPECT_EQ(b.Button->Hint, b.Hint);
    EXPECT_EQ(b.Button->WaveQueuePlayer, window->WaveQueuePlayer);
    EXPECT_EQ(b.Button->GlowSound, "start_glow");
    EXPECT_EQ(b.Button->UnglowSound, "start_unglow");
    EXPECT_EQ(b.Button->PressSound, "start_press");
    EXPECT_EQ(b.Button->UnpressSound, "start_unpress");
    for (const TPicture* p :
         {b.Button->GetNormalPicture(), b.Button->GetGlowPicture(), b.Button->GetPressedPicture()})
      EXPECT_NE(dynamic_cast<const TBitmap*>(p->Graphic()), nullptr);
    EXPECT_EQ(SizeOf(b.Button->GetNormalPicture()), b.Normal);
    EXPECT_EQ(SizeOf(b.Button->GetGlowPicture()), b.Glow);
    EXPECT_EQ(SizeOf(b.Button->GetPressedPicture()), b.Pressed);
    EXPECT_EQ(SizeOf(b.Button), b.Normal);
  }
  ASSERT_NE(dynamic_cast<const TJPEGImage*>(window->BackgroundPanel->Picture()->Graphic()),
            nullptr);
  EXPECT_EQ(SizeOf(window->BackgroundPanel->Picture()), (TSize{214, 171}));
  EXPECT_EQ(window->Icon()->Width(), 32);
  EXPECT_EQ(window->Icon()->Height(), 32);

  // The panel's corner shows the JPEG's own pixels: tile (0, 0) is not covered there.
  const QImage shown = window->BackgroundPanel->Widget()->grab(QRect(0, 0, 8, 8)).toImage();
  const QImage& tile = *window->BackgroundPanel->Picture()->Graphic()->Image();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, tile.pixel(x, y) & 0xFFFFFF);
}

// All three buttons make the same four sounds, the embedded ones, through the window's player.
TEST_F(WindowPicturesTest, EachButtonPlaysTheFourSoundsAndChangesSize) {
  TMenuWindow& window = Show();
  struct {
    THoverButton* Button;
    TSize Normal, Glow, Pressed;
  } buttons[] = {
      {window->hvInstall, {253, 82}, {253, 82}, {253, 82}},
      {window->hvEmail, {32, 32}, {32, 31}, {32, 32}},
      {window->hvHome, {33, 33}, {32, 32}, {33, 30}},
  };
  // A title picked, so that the install button's press raises no box.
  ClickItem(window->lbTitel, 0);
  std::size_t plays = 0;
  // Waits for the sound of the last step, and checks it was the resource Name.
  auto heard = [&](const char* Name) {
    ++plays;
    ASSERT_TRUE(Output.WaitForPlays(plays));
    ASSERT_TRUE(PumpUntil([&] { return window->WaveQueuePlayer->Idle(); }));
    EXPECT_EQ(Output.Plays().back().Samples, TTestSounds::EmbeddedSamples(Name)) << Name;
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.Button->Name);
    const int left = b.Button->Left(), top = b.Button->Top();
    QTest::mouseMove(b.Button->Widget(), QPoint(4, 4));
    EXPECT_EQ(SizeOf(b.Button), b.Glow);
    heard("START_GLOW");
    QTest::mousePress(b.Button->Widget(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(SizeOf(b.Button), b.Pressed);
    heard("START_PRESS");
    QTest::mouseRelease(b.Button->Widget(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(SizeOf(b.Button), b.Glow);
    heard("START_UNPRESS");
    Leave();
    EXPECT_EQ(SizeOf(b.Button), b.Normal);
    heard("START_UNGLOW");
    EXPECT_EQ(b.Button->Left(), left);
    EXPECT_EQ(b.Button->Top(), top);
  }
}

}  // namespace
