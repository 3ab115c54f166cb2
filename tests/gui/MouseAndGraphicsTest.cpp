// The class library's mouse input (where events go, the capture on a left press, the move
// after a capture is given up) and its bitmaps and pictures.

#define QTEST_QPA_MOUSE_HANDLING
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Embedded.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Jpeg.h"
#include "vcl/PictureFiles.h"
#include "winapi/Resources.h"

namespace {

// A windowed control that notes every mouse event it gets, with the capture at that moment.
class TProbe : public TCustomControl {
 public:
  explicit TProbe(TComponent* AOwner) : TCustomControl(AOwner) {
    auto note = [this](const char* What, TShiftState Shift, int X, int Y) {
      Events.push_back(Name + " " + What + " " + std::to_string(X) + "," + std::to_string(Y) +
                       (Shift & ssDouble ? " double" : "") +
                       (Mouse->Capture() == Handle() ? " captured" : ""));
    };
    OnMouseDown = [note](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
      note(B == TMouseButton::mbLeft    ? "left down"
           : B == TMouseButton::mbRight ? "right down"
                                        : "middle down",
           S, X, Y);
    };
    OnMouseUp = [note](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
      note(B == TMouseButton::mbLeft    ? "left up"
           : B == TMouseButton::mbRight ? "right up"
                                        : "middle up",
           S, X, Y);
    };
    OnMouseMove = [note](TObject*, TShiftState S, int X, int Y) { note("move", S, X, Y); };
  }
  static std::vector<std::string> Events;
};
std::vector<std::string> TProbe::Events;

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetClientWidth(200);
    Form->SetClientHeight(100);
    A = Probe("a", 10, 10);
    B = Probe("b", 100, 10);
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Widget()));
    QTest::mouseMove(Form->Widget(), QPoint(190, 90));
    TProbe::Events.clear();
  }
  void TearDown() override { Mouse->SetCapture(nullptr); }

  TProbe* Probe(const char* Name, int Left, int Top) {
    auto* probe = Create<TProbe>(Form.get());
    probe->Name = Name;
    probe->SetParent(Form.get());
    probe->SetBounds(Left, Top, 50, 50);
    return probe;
  }
  // Events at a point of the window.
  void Move(int X, int Y) { QTest::mouseMove(Form->Widget(), QPoint(X, Y)); }
  void Press(Qt::MouseButton Button, int X, int Y) {
    QTest::mousePress(Form->Widget(), Button, {}, QPoint(X, Y));
  }
  void Release(Qt::MouseButton Button, int X, int Y) {
    QTest::mouseRelease(Form->Widget(), Button, {}, QPoint(X, Y));
  }
  std::vector<std::string> Events() {
    std::vector<std::string> events;
    events.swap(TProbe::Events);
    return events;
  }

  TOwned<TForm> Form = New<TForm>(nullptr);
  TProbe* A = nullptr;
  TProbe* B = nullptr;
};

using TEvents = std::vector<std::string>;

TEST_F(MouseTest, ALeftPressCapturesUntilTheLeftRelease) {
  Move(20, 20);
  EXPECT_EQ(Events(), TEvents{"a move 10,10"});
  Press(Qt::LeftButton, 20, 20);
  EXPECT_EQ(Events(), TEvents{"a left down 10,10 captured"});  // captured before the handler
  Move(120, 30);                                               // over b, but a holds the capture
  EXPECT_EQ(Events(), TEvents{"a move 110,20 captured"});
  Release(Qt::LeftButton, 120, 30);
  // Released before the handler; then the system's move goes to the control under the pointer.
  EXPECT_EQ(Events(), (TEvents{"a left up 110,20", "b move 20,20"}));
  EXPECT_EQ(Mouse->Capture(), nullptr);
}

TEST_F(MouseTest, OtherButtonsLeaveTheCaptureAlone) {
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    const std::string name = button == Qt::RightButton ? "right" : "middle";
    Move(20, 20);
    Events();
    Press(button, 20, 20);
    Move(120, 30);  // the system sends to the control under the pointer; Qt would not
    Release(button, 120, 30);
    EXPECT_EQ(Events(),
              (TEvents{"a " + name + " down 10,10", "b move 20,20", "b " + name + " up 20,20"}));
    EXPECT_EQ(Mouse->Capture(), nullptr);
  }
}

TEST_F(MouseTest, TheCapturesHolderGetsEveryEvent) {
  Mouse->SetCapture(B->Handle());
  Mouse->SetCapture(B->Handle());  // setting the holder again changes nothing
  EXPECT_EQ(Mouse->Capture(), B->Handle());
  Move(20, 20);
  Press(Qt::RightButton, 20, 20);
  Release(Qt::RightButton, 20, 20);
  Move(195, 95);
  EXPECT_EQ(Events(), (TEvents{"b move -80,10 captured", "b right down -80,10 captured",
                               "b right up -80,10 captured", "b move 95,85 captured"}));
  Mouse->SetCapture(nullptr);  // a system move follows, to whoever is under the pointer now
  QCoreApplication::processEvents();
  EXPECT_EQ(Events(), TEvents{});
  Mouse->SetCapture(A->Handle());
  Move(30, 30);
  Mouse->SetCapture(nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(Events(), (TEvents{"a move 20,20 captured", "a move 20,20"}));
}

TEST_F(MouseTest, TheCaptureEndsWhenTheApplicationLosesTheUsersAttention) {
  Mouse->SetCapture(A->Handle());
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(Mouse->Capture(), A->Handle());
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(Mouse->Capture(), nullptr);
}

TEST_F(MouseTest, ADoubleClickIsTwoPresses) {
  Move(20, 20);
  Events();
  QTest::mouseDClick(Form->Widget(), Qt::LeftButton, {}, QPoint(20, 20));
  // The second press comes as a press marked double; each release is followed, in the end,
  // by the system's move.
  EXPECT_EQ(Events(),
            (TEvents{"a left down 10,10 captured", "a left up 10,10",
                     "a left down 10,10 double captured", "a left up 10,10", "a move 10,10"}));
}

TEST_F(MouseTest, AHandleNamesOneLiveControl) {
  const HWND a = A->Handle();
  EXPECT_EQ(A->Handle(), a);
  EXPECT_NE(B->Handle(), a);
  EXPECT_EQ(FindControl(a), A);
  Mouse->SetCapture(a);
  Form->RemoveComponent(A).reset();  // destroyed while holding the capture
  EXPECT_EQ(FindControl(a), nullptr);
  EXPECT_EQ(Mouse->Capture(), nullptr);
  Mouse->SetCapture(a);  // a handle of no live control captures nothing
  EXPECT_EQ(Mouse->Capture(), nullptr);
}

TEST(Bitmap, ResizingKeepsThePixelsAndFillsWithTheBrush) {
  TOwned<TBitmap> bitmap = New<TBitmap>();
  bitmap->Canvas().Brush.Color = clRed;
  bitmap->SetSize(3, 2);
  bitmap->Canvas().Brush.Color = clBlue;
  bitmap->SetWidth(5);
  bitmap->Canvas().Brush.Color = clLime;
  bitmap->SetHeight(3);
  const QImage& image = *bitmap->Image();
  ASSERT_EQ(image.size(), QSize(5, 3));
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), lime = qRgb(0, 255, 0);
  const QRgb expected[3][5] = {
      {red, red, red, blue, blue}, {red, red, red, blue, blue}, {lime, lime, lime, lime, lime}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image.pixel(x, y), expected[y][x]) << x << ", " << y;
  bitmap->SetSize(0, 4);
  EXPECT_EQ(bitmap->Width(), 0);
  EXPECT_EQ(bitmap->Height(), 4);
  EXPECT_EQ(bitmap->Image(), nullptr);
}

TEST(Bitmap, CopyRectCopiesPixelForPixel) {
  TOwned<TBitmap> source = New<TBitmap>();
  source->SetSize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      source->Canvas().Brush.Color = RGB(60 * x, 60 * y, 7);
      source->Canvas().FillRect(Rect(x, y, x + 1, y + 1));
    }
  TOwned<TBitmap> target = New<TBitmap>();
  target->Canvas().Brush.Color = clWhite;
  target->SetSize(6, 6);
  target->Canvas().CopyRect(Rect(2, 1, 4, 4), source->Canvas(), Rect(1, 0, 3, 3));
  const QImage& image = *target->Image();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool copied = x >= 2 && x < 4 && y >= 1 && y < 4;
      const QRgb want = copied ? source->Image()->pixel(x - 1, y - 1) : qRgb(255, 255, 255);
      EXPECT_EQ(image.pixel(x, y), want) << x << ", " << y;
    }
}

TEST(Picture, AssignCopiesAndBitmapReplacesOtherGraphics) {
  TOwned<TPicture> picture = New<TPicture>();
  EXPECT_EQ(picture->Graphic(), nullptr);
  EXPECT_EQ(picture->Width(), 0);
  TBitmap* bitmap = picture->Bitmap();  // an empty picture gets an empty bitmap
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(picture->Graphic(), bitmap);
  EXPECT_EQ(picture->Bitmap(), bitmap);
  bitmap->SetSize(3, 2);

  TOwned<TPicture> copy = New<TPicture>();
  copy->Assign(picture.get());
  ASSERT_NE(dynamic_cast<TBitmap*>(copy->Graphic()), nullptr);
  EXPECT_NE(copy->Graphic(), bitmap);
  EXPECT_EQ(copy->Width(), 3);
  bitmap->SetWidth(9);
  EXPECT_EQ(copy->Width(), 3);
  copy->Assign(nullptr);
  EXPECT_EQ(copy->Graphic(), nullptr);

  // A file that cannot be read leaves the graphic as it was.
  TOwned<TPicture> other = New<TPicture>();
  other->LoadGraphic<TJPEGImage>(Embedded("BACKGROUNDPANEL_PICTURE"));
  TGraphic* jpeg = other->Graphic();
  EXPECT_THROW(other->LoadGraphic<TBitmap>("BM and nothing more"), EInvalidGraphic);
  EXPECT_THROW(other->LoadGraphic<TIcon>(""), EInvalidGraphic);
  EXPECT_EQ(other->Graphic(), jpeg);
  EXPECT_EQ(other->Width(), 214);
  // A JPEG is no bitmap: Bitmap puts an empty one in its place.
  TBitmap* replaced = other->Bitmap();
  EXPECT_NE(static_cast<TGraphic*>(replaced), jpeg);
  EXPECT_EQ(replaced->Width(), 0);
}

}  // namespace
