// THoverButton driven by real mouse events through Qt's window-system path: every row of its
// state table with the sounds a real TWaveQueuePlayer plays, clicks, sizes per state, the
// inclusive edge, an inactive application, the picture setters and the pixels it shows.

#define QTEST_QPA_MOUSE_HANDLING  // events pass through Qt as the desktop's would
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Embedded.h"
#include "common/PacedOutput.h"
#include "common/Pump.h"
#include "common/TestSounds.h"
#include "controls/BackgroundPanel.h"
#include "controls/HoverButton.h"
#include "sound/WaveQueuePlayer.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Jpeg.h"
#include "vcl/PictureFiles.h"
#include "winapi/Resources.h"

namespace {

// The test sounds' markers for the four sound properties.
constexpr int GLOW_SOUND = 201, UNGLOW_SOUND = 202, PRESS_SOUND = 203, UNPRESS_SOUND = 204;
constexpr int NORMAL = THoverButton::NORMAL, GLOW = THoverButton::GLOW,
              PRESSED = THoverButton::PRESSED;

struct TSize {
  int Width, Height;
  bool operator==(const TSize&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TSize& s) {
  return os << s.Width << " x " << s.Height;
}

class HoverButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Workers of earlier tests end first: they would play into this test's output.
    ASSERT_TRUE(PumpUntil([] { return TThread::Living() == 0; }));
    Player = New<TWaveQueuePlayer>(nullptr);
    Form->SetClientWidth(240);
    Form->SetClientHeight(160);
    Panel = Create<TBackgroundPanel>(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetAlign(TAlign::alClient);
    Panel->Picture()->LoadGraphic<TJPEGImage>(Embedded("BACKGROUNDPANEL_PICTURE"));
    Button = Create<THoverButton>(Form.get());
    Button->SetParent(Panel);
    Button->SetBounds(60, 50, 33, 33);
    LoadPictures("HVHOME");
    Button->WaveQueuePlayer = Player.get();
    Button->GlowSound = "alpha";
    Button->UnglowSound = "Beta";
    Button->PressSound = "GAMMA";
    Button->UnpressSound = "delta";
    Button->OnClick = [this](TObject* Sender) {
      ClickSenders.push_back(Sender);
      StateAtClick = Button->State();
    };
    for (TComponent* c : {static_cast<TComponent*>(Panel), static_cast<TComponent*>(Button)})
      c->Loaded();
    Form->Loaded();
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Widget()));
    ASSERT_TRUE(Application->Active());
    MoveTo(-30, -30);  // the pointer starts beside the button
  }
  void TearDown() override {
    Application->SetActiveHook(nullptr);
    SetDialogHook(nullptr);
    Output.Release();
    Form.reset();
    Player.reset();
    // The worker ends by itself; it must be gone before the output it plays on.
    EXPECT_TRUE(PumpUntil([] { return TThread::Living() == 0; }));
    QCoreApplication::processEvents();
  }

  void LoadPictures(const std::string& Name) {
    Button->GetNormalPicture()->LoadGraphic<TBitmap>(Embedded((Name + "_NORMALPICTURE").c_str()));
    Button->GetGlowPicture()->LoadGraphic<TBitmap>(Embedded((Name + "_GLOWPICTURE").c_str()));
    Button->GetPressedPicture()->LoadGraphic<TBitmap>(Embedded((Name + "_PRESSEDPICTURE").c_str()));
  }

  // Real events at a point in the button's client coordinates (it may lie outside it).
  void MoveTo(int X, int Y) { QTest::mouseMove(Button->Widget(), QPoint(X, Y)); }
  void Press(Qt::MouseButton B, int X = 5, int Y = 5) {
    QTest::mousePress(Button->Widget(), B, {}, QPoint(X, Y));
  }
  void Release(Qt::MouseButton B, int X = 5, int Y = 5) {
    QTest::mouseRelease(Button->Widget(), B, {}, QPoint(X, Y));
  }

  bool Captured() const { return Mouse->Capture() == Button->Handle(); }
  TSize Size() const { return {Button->Width(), Button->Height()}; }

  // Waits until everything queued so far has played and the player is idle again, and
  // returns the sounds played since the last call.
  std::vector<int> Sounds() {
    int fired = 0;
    Player->OnNotification = [&](TObject*) { ++fired; };
    Player->EnqueueNotification();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 1 && Player->Idle(); }));
    Player->OnNotification = nullptr;
    std::vector<int> markers;
    const auto plays = Output.Plays();
    for (std::size_t i = FPlaysSeen; i < plays.size(); ++i)
      markers.push_back(TTestSounds::MarkerOf(plays[i].Samples));
    FPlaysSeen = plays.size();
    return markers;
  }

  // Puts the button in State, with the capture held or not, the pointer left where it is.
  // Without the capture, the pointer must be off the button, or the move that the system
  // sends when the capture goes would light it.
  void Arrange(int State, bool Capture) {
    Button->SetState(State);
    Mouse->SetCapture(Capture ? Button->Handle() : nullptr);
    QCoreApplication::processEvents();
    Sounds();
    ClickSenders.clear();
    ASSERT_EQ(Button->State(), State);
    ASSERT_EQ(Captured(), Capture);
  }

  // Back to the start: the pointer beside the button, normal, no capture.
  void Reset() {
    MoveTo(-30, -30);
    Arrange(NORMAL, false);
  }

  TTestSounds TestSounds;
  TPacedOutput Output;
  TOwned<TWaveQueuePlayer> Player;
  TOwned<TForm> Form = New<TForm>(nullptr);
  TBackgroundPanel* Panel = nullptr;
  THoverButton* Button = nullptr;
  std::vector<TObject*> ClickSenders;
  int StateAtClick = -1;

 private:
  std::size_t FPlaysSeen = 0;
};

TEST_F(HoverButtonTest, MovesFollowTheStateTable) {
  struct {
    const char* Row;
    int From;
    bool Capture;
    QPoint To;  // in the button's client coordinates
    int State;
    std::vector<int> Sounds;
    bool CaptureAfter;
  } rows[] = {
      {"NORMAL, not captured: glows", NORMAL, false, {5, 5}, GLOW, {GLOW_SOUND}, true},
      {"GLOW, not captured: takes the capture only", GLOW, false, {5, 5}, GLOW, {}, true},
      {"PRESSED, not captured: glows with the unpress sound",
       PRESSED,
       false,
       {5, 5},
       GLOW,
       {UNPRESS_SOUND},
       true},
      {"NORMAL, captured, over it: nothing", NORMAL, true, {5, 5}, NORMAL, {}, true},
      {"GLOW, captured, over it: nothing", GLOW, true, {20, 3}, GLOW, {}, true},
      {"PRESSED, captured, over it: nothing", PRESSED, true, {1, 29}, PRESSED, {}, true},
      {"GLOW, captured, outside: unglows", GLOW, true, {40, 5}, NORMAL, {UNGLOW_SOUND}, false},
      {"PRESSED, captured, outside: normal without a sound",
       PRESSED,
       true,
       {5, -10},
       NORMAL,
       {},
       false},
      {"NORMAL, captured, outside: gives up the capture", NORMAL, true, {-3, 5}, NORMAL, {}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Row);
    MoveTo(r.Capture ? 5 : -30, r.Capture ? 5 : -30);  // where the row starts from
    Arrange(r.From, r.Capture);
    MoveTo(r.To.x(), r.To.y());
    EXPECT_EQ(Button->State(), r.State);
    EXPECT_EQ(Sounds(), r.Sounds);
    EXPECT_EQ(Captured(), r.CaptureAfter);
    EXPECT_TRUE(ClickSenders.empty());
    Reset();
  }
}

TEST_F(HoverButtonTest, PressesAndReleasesOfEveryButtonFollowTheStateTable) {
  struct {
    const char* Row;
    int From;
    bool Press;  // else a release
    int State;
    std::vector<int> Sounds;
  } rows[] = {
      {"NORMAL, press: pressed, silent", NORMAL, true, PRESSED, {}},
      {"GLOW, press: pressed with the press sound", GLOW, true, PRESSED, {PRESS_SOUND}},
      {"PRESSED, press: stays pressed", PRESSED, true, PRESSED, {}},
      {"PRESSED, release: glows with the unpress sound", PRESSED, false, GLOW, {UNPRESS_SOUND}},
      {"NORMAL, release: glows with the glow sound", NORMAL, false, GLOW, {GLOW_SOUND}},
      {"GLOW, release: stays", GLOW, false, GLOW, {}},
  };
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    for (const auto& r : rows) {
      SCOPED_TRACE(testing::Message() << r.Row << ", button " << b);
      // With the capture held the pointer reaches the button without changing its state.
      Arrange(r.From, true);
      MoveTo(5, 5);
      if (r.Press) {
        Press(b);
      } else {
        Press(b);  // a release needs a press before it; put the state back after it
        Arrange(r.From, true);
        Release(b);
      }
      EXPECT_EQ(Button->State(), r.State);
      EXPECT_EQ(Sounds(), r.Sounds);
      EXPECT_EQ(ClickSenders, r.Press ? std::vector<TObject*>{Button} : std::vector<TObject*>{});
      if (r.Press) {
        EXPECT_EQ(StateAtClick, PRESSED) << "OnClick ran before the pressed picture";
        Release(b);
      }
      Reset();
    }
  }
}

TEST_F(HoverButtonTest, TheUsualCourseOfAClick) {
  MoveTo(5, 5);
  EXPECT_EQ(Button->State(), GLOW);
  EXPECT_TRUE(Captured());
  EXPECT_EQ(Sounds(), std::vector<int>{GLOW_SOUND});
  MoveTo(12, 9);
  Press(Qt::LeftButton, 12, 9);
  EXPECT_EQ(Button->State(), PRESSED);
  EXPECT_EQ(ClickSenders.size(), 1u);
  EXPECT_EQ(Sounds(), std::vector<int>{PRESS_SOUND});
  Release(Qt::LeftButton, 12, 9);
  EXPECT_EQ(Button->State(), GLOW);
  EXPECT_EQ(Sounds(), std::vector<int>{UNPRESS_SOUND});
  // The platform gave the capture up at the release; the button took it again at the move
  // that the system sends then, without a change of state.
  EXPECT_TRUE(Captured());
  MoveTo(14, 9);
  MoveTo(100, 9);
  EXPECT_EQ(Button->State(), NORMAL);
  EXPECT_FALSE(Captured());
  EXPECT_EQ(Sounds(), std::vector<int>{UNGLOW_SOUND});
  EXPECT_EQ(ClickSenders.size(), 1u);
}

TEST_F(HoverButtonTest, DraggingOffWhilePressedAndBack) {
  MoveTo(5, 5);
  Press(Qt::LeftButton);
  Sounds();
  MoveTo(60, 5);  // off, the mouse button still held
  EXPECT_EQ(Button->State(), NORMAL);
  EXPECT_FALSE(Captured());
  EXPECT_EQ(Sounds(), std::vector<int>{});
  MoveTo(6, 6);  // back, still held
  EXPECT_EQ(Button->State(), GLOW);
  EXPECT_TRUE(Captured());
  Release(Qt::LeftButton, 6, 6);
  EXPECT_EQ(Button->State(), GLOW);
  EXPECT_EQ(Sounds(), std::vector<int>{GLOW_SOUND});
  EXPECT_EQ(ClickSenders.size(), 1u);

  // Press, drag off, release elsewhere: the release never reaches the button.
  Press(Qt::LeftButton, 6, 6);
  EXPECT_EQ(Sounds(), std::vector<int>{PRESS_SOUND});
  MoveTo(60, 5);
  Release(Qt::LeftButton, 60, 5);
  EXPECT_EQ(Button->State(), NORMAL);
  EXPECT_EQ(Sounds(), std::vector<int>{});
  EXPECT_EQ(ClickSenders.size(), 2u);
}

TEST_F(HoverButtonTest, ADoubleClickClicksTwice) {
  MoveTo(5, 5);
  QTest::mouseDClick(Button->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(ClickSenders.size(), 2u);
  EXPECT_EQ(Button->State(), GLOW);
}

TEST_F(HoverButtonTest, TheEdgesCountAsOverTheButton) {
  struct {
    int X, Y;
    bool Lit;
  } points[] = {
      {0, 0, true},   {32, 5, true},  {5, 32, true},  {32, 32, true},  // hvHome glows at 32 x 32
      {33, 5, false}, {-1, 5, false}, {5, 33, false}, {5, -1, false},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p.X << ", " << p.Y);
    MoveTo(5, 5);
    ASSERT_EQ(Size(), (TSize{32, 32}));
    MoveTo(p.X, p.Y);
    EXPECT_EQ(Button->State(), p.Lit ? GLOW : NORMAL);
    EXPECT_EQ(Captured(), p.Lit);
    MoveTo(-30, -30);
  }
}

TEST_F(HoverButtonTest, TakesTheSizeOfEachStatesPictureAtItsCorner) {
  struct {
    const char* Button;
    TSize Normal, Glow, Pressed;
  } cases[] = {
      {"HVHOME", {33, 33}, {32, 32}, {33, 30}},
      {"HVEMAIL", {32, 32}, {32, 31}, {32, 32}},
      {"HVINSTALL", {253, 82}, {253, 82}, {253, 82}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Button);
    LoadPictures(c.Button);
    Button->Refresh();
    EXPECT_EQ(Size(), c.Normal);
    MoveTo(5, 5);
    EXPECT_EQ(Size(), c.Glow);
    Press(Qt::LeftButton);
    EXPECT_EQ(Size(), c.Pressed);
    Release(Qt::LeftButton);
    EXPECT_EQ(Size(), c.Glow);
    MoveTo(-30, -30);
    EXPECT_EQ(Size(), c.Normal);
    EXPECT_EQ(Button->Left(), 60);
    EXPECT_EQ(Button->Top(), 50);
  }
  // An empty picture: the button shrinks to nothing in that state.
  TOwned<TPicture> empty = New<TPicture>();
  Button->GetGlowPicture()->Assign(empty.get());
  MoveTo(5, 5);
  EXPECT_EQ(Size(), (TSize{0, 0}));
}

TEST_F(HoverButtonTest, NothingHappensWhileTheApplicationIsInactive) {
  Application->SetActiveHook([] { return false; });
  MoveTo(5, 5);
  Press(Qt::LeftButton);
  Release(Qt::LeftButton);
  Press(Qt::RightButton);
  MoveTo(8, 8);
  EXPECT_EQ(Button->State(), NORMAL);
  EXPECT_TRUE(ClickSenders.empty());
  EXPECT_EQ(Sounds(), std::vector<int>{});
  Release(Qt::RightButton);
  Application->SetActiveHook(nullptr);
  MoveTo(9, 9);
  EXPECT_EQ(Button->State(), GLOW);
}

TEST_F(HoverButtonTest, AChangeWhileThePlayerIsBusyIsSilent) {
  Output.Hold();
  MoveTo(5, 5);  // the glow sound starts and is held
  ASSERT_TRUE(Output.WaitForStarts(1));
  Press(Qt::LeftButton);
  Release(Qt::LeftButton);
  MoveTo(70, 5);
  EXPECT_EQ(Button->State(), NORMAL);
  EXPECT_EQ(ClickSenders.size(), 1u);
  Output.Release();
  EXPECT_EQ(Sounds(), std::vector<int>{GLOW_SOUND});

  // Without a player the states change all the same.
  Button->WaveQueuePlayer = nullptr;
  MoveTo(5, 5);
  EXPECT_EQ(Button->State(), GLOW);
  EXPECT_EQ(Sounds(), std::vector<int>{});
}

TEST_F(HoverButtonTest, SetStateToTheSameStateOrAnotherValue) {
  Button->SetState(NORMAL);
  EXPECT_EQ(Sounds(), std::vector<int>{});
  Button->SetState(7);  // no picture: nothing is painted, and the size stays
  EXPECT_EQ(Button->State(), 7);
  EXPECT_EQ(Size(), (TSize{33, 33}));
  Button->SetState(GLOW);  // no row of the table leads from 7
  EXPECT_EQ(Sounds(), std::vector<int>{});
  EXPECT_EQ(Size(), (TSize{32, 32}));
}

TEST_F(HoverButtonTest, PictureSettersTakeBitmapsOnly) {
  TOwned<TPicture> jpeg = New<TPicture>();
  jpeg->LoadGraphic<TJPEGImage>(Embedded("BACKGROUNDPANEL_PICTURE"));
  TOwned<TPicture> icon = New<TPicture>();
  icon->LoadGraphic<TIcon>(Embedded("MAINICON", RT_GROUP_ICON));
  TOwned<TPicture> empty = New<TPicture>();
  struct {
    const char* Name;
    const TPicture* Value;
  } refused[] = {{"a JPEG", jpeg.get()},
                 {"an icon", icon.get()},
                 {"an empty picture", empty.get()},
                 {"no picture", nullptr}};
  const std::function<void(const TPicture*)> setters[] = {
      [this](const TPicture* Value) { Button->SetNormalPicture(Value); },
      [this](const TPicture* Value) { Button->SetGlowPicture(Value); },
      [this](const TPicture* Value) { Button->SetPressedPicture(Value); }};
  for (const auto& set : setters)
    for (const auto& r : refused) {
      SCOPED_TRACE(r.Name);
      const TGraphic* before = Button->GetNormalPicture()->Graphic();
      try {
        set(r.Value);
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can only use bitmap graphics");
      }
      EXPECT_EQ(Button->GetNormalPicture()->Graphic(), before);
      EXPECT_EQ(Button->State(), NORMAL);
      EXPECT_EQ(Size(), (TSize{33, 33}));
    }

  // A bitmap is copied, and shown at once.
  TOwned<TPicture> bitmap = New<TPicture>();
  bitmap->LoadGraphic<TBitmap>(Embedded("HVEMAIL_GLOWPICTURE"));
  Button->SetNormalPicture(bitmap.get());
  EXPECT_EQ(Size(), (TSize{32, 31}));
  EXPECT_NE(Button->GetNormalPicture()->Graphic(), bitmap->Graphic());
  bitmap->Bitmap()->SetWidth(5);
  EXPECT_EQ(Button->GetNormalPicture()->Width(), 32);
}

TEST_F(HoverButtonTest, AnotherGraphicPutInThroughTheGetterBecomesAnEmptyBitmapWhenPainted) {
  Button->GetNormalPicture()->LoadGraphic<TJPEGImage>(Embedded("BACKGROUNDPANEL_PICTURE"));
  Button->Refresh();
  // The paint took the JPEG's size, then found no bitmap and put an empty one in its place.
  EXPECT_EQ(Size(), (TSize{214, 171}));
  EXPECT_NE(dynamic_cast<TBitmap*>(Button->GetNormalPicture()->Graphic()), nullptr);
  Button->Refresh();
  EXPECT_EQ(Size(), (TSize{0, 0}));
}

// A box that the click raises (a message, or the exception display for a handler that fails)
// finds the mouse free: the button has seen the pointer go and is no longer pressed. Once the
// box is gone, the pointer still on the button lights it again.
TEST_F(HoverButtonTest, ABoxRaisedByTheClickFindsTheMouseFree) {
  struct {
    const char* Name;
    std::function<void()> Raise;
    const char* Shown;
  } cases[] = {
      {"message", [] { ShowMessage("Kies eerst een Titel..."); }, "Kies eerst een Titel..."},
      {"exception display", [] { throw Exception("Kapot"); }, "Kapot."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> shown;
    bool capturedAtBox = true;
    int stateAtBox = -1;
    SetDialogHook([&](TDialogKind, const std::string& Text) {
      shown.push_back(Text);
      capturedAtBox = Mouse->Capture() != nullptr;
      stateAtBox = Button->State();
    });
    Button->OnClick = [&](TObject*) { c.Raise(); };
    MoveTo(5, 5);
    Press(Qt::LeftButton);
    SetDialogHook(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{c.Shown});
    EXPECT_FALSE(capturedAtBox);
    EXPECT_EQ(stateAtBox, NORMAL);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Button->State() == GLOW && Captured(); }));
    Release(Qt::LeftButton);
    Reset();
  }
}

// The keyboard: a tab stop that a click does not focus; the focus lights it and draws the focus
// mark; Space and Return press it as a mouse button does, a held key once; leaving it puts it
// out. Click, the shortcuts' and screen readers' press, shows the pressed picture for the click.
TEST_F(HoverButtonTest, KeysPressItLikeTheMouse) {
  Button->SetTabStop(true);
  MoveTo(5, 5);
  Press(Qt::LeftButton);
  Release(Qt::LeftButton);
  EXPECT_FALSE(Button->Focused()) << "a click took the focus";
  Reset();

  const QImage unfocused = Button->Widget()->grab().toImage();
  Button->SetFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Button->Focused(); }));
  EXPECT_EQ(Button->State(), GLOW);
  EXPECT_EQ(Sounds(), std::vector<int>{GLOW_SOUND});
  // The focus mark: the glow picture with a dotted frame 2 pixels inside its edge.
  Button->SetState(NORMAL);
  const QImage marked = Button->Widget()->grab().toImage();
  int framed = 0, elsewhere = 0;
  for (int y = 0; y < marked.height(); ++y)
    for (int x = 0; x < marked.width(); ++x)
      if (marked.pixel(x, y) != unfocused.pixel(x, y))
        ++((x == 2 || y == 2 || x == marked.width() - 3 || y == marked.height() - 3) ? framed
                                                                                     : elsewhere);
  EXPECT_GT(framed, 40);
  EXPECT_EQ(elsewhere, 0);
  Button->SetState(GLOW);
  Sounds();

  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    SCOPED_TRACE(QTest::toString(key));
    ClickSenders.clear();
    QTest::keyPress(Button->Widget(), key);
    EXPECT_EQ(Button->State(), PRESSED);
    EXPECT_EQ(StateAtClick, PRESSED);
    // The keyboard's own repeats while the key is held: still one press.
    for (int i = 0; i < 3; ++i)
      for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
        QKeyEvent repeat(type, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(Button->Widget(), &repeat);
      }
    EXPECT_EQ(ClickSenders, std::vector<TObject*>{Button});
    EXPECT_EQ(Button->State(), PRESSED);
    EXPECT_EQ(Sounds(), std::vector<int>{PRESS_SOUND});
    QTest::keyRelease(Button->Widget(), key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Button->State() == GLOW; }));
    EXPECT_EQ(Sounds(), std::vector<int>{UNPRESS_SOUND});
  }

  ClickSenders.clear();
  Button->Click();
  EXPECT_EQ(ClickSenders, std::vector<TObject*>{Button});
  EXPECT_EQ(StateAtClick, PRESSED);
  EXPECT_EQ(Button->State(), GLOW);

  Button->Widget()->clearFocus();
  EXPECT_EQ(Button->State(), NORMAL);
  Sounds();
  EXPECT_EQ(Button->Widget()->grab().toImage(), unfocused);
}

// Every pixel of the button in the window is its bitmap's: nothing of the panel shows.
TEST_F(HoverButtonTest, ShowsExactlyItsBitmap) {
  for (const char* name : {"HVHOME_NORMALPICTURE", "HVHOME_GLOWPICTURE", "HVHOME_PRESSEDPICTURE"}) {
    SCOPED_TRACE(name);
    if (std::string(name) == "HVHOME_GLOWPICTURE") MoveTo(5, 5);
    if (std::string(name) == "HVHOME_PRESSEDPICTURE") Press(Qt::LeftButton);
    const TPixels bitmap = ReadBmpFile(Embedded(name));
    ASSERT_EQ(Size(), (TSize{bitmap.Width, bitmap.Height}));
    const QImage window = Form->Widget()->grab().toImage();
    int wrong = 0;
    for (int y = 0; y < bitmap.Height; ++y)
      for (int x = 0; x < bitmap.Width; ++x) {
        const QRgb shown =
            window.pixel(Panel->Left() + Button->Left() + x, Panel->Top() + Button->Top() + y);
        if ((shown & 0xFFFFFF) !=
            (bitmap.Argb[static_cast<std::size_t>(y * bitmap.Width + x)] & 0xFFFFFF))
          ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
  Release(Qt::LeftButton);
}

}  // namespace
