// TTimeout: its state, its timing against a tick count the test controls (across 2^31, the
// wrap at 2^32 and time-outs of many hours), its real 250 ms timer, and the face it draws
// compared with pixels computed here.

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "QtMessages.h"
#include "Waiting.h"
#include "controls/Timeout.h"
#include "vcl/Forms.h"
#include "winapi/SysInfo.h"

namespace {

std::atomic<DWORD> gTick{0};
DWORD TestTick() {
  return gTick.load();
}

class TimeoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTickCountSource(TestTick);
    Form->SetClientWidth(300);
    Form->SetClientHeight(200);
    Clock = Create<TTimeout>(Form.get());
    Clock->SetParent(Form.get());
    Clock->OnTimeout = [this](TObject* Sender) {
      Timeouts.push_back(Sender);
      ActiveAtTimeout = Clock->GetActive();
      if (RestartOnTimeout) Clock->SetActive(true);
    };
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Widget()));
  }
  void TearDown() override { SetTickCountSource(nullptr); }

  // The clock's own timer, a component it owns.
  TTimer* Timer() const {
    for (int i = 0; i < Clock->ComponentCount(); ++i)
      if (auto* timer = dynamic_cast<TTimer*>(Clock->Components(i))) return timer;
    return nullptr;
  }
  // One tick of the timer at the given tick count, as the timer delivers it.
  void TickAt(DWORD Now) {
    gTick = Now;
    Timer()->OnTimer()(Timer());
  }

  TOwned<TForm> Form = New<TForm>(nullptr);
  TTimeout* Clock = nullptr;
  std::vector<TObject*> Timeouts;
  bool ActiveAtTimeout = true;
  bool RestartOnTimeout = false;
};

TEST_F(TimeoutTest, ANewClock) {
  EXPECT_EQ(Clock->Width(), 105);
  EXPECT_EQ(Clock->Height(), 105);
  EXPECT_FALSE(Clock->GetActive());
  EXPECT_EQ(Clock->GetTimeout(), 5000);
  EXPECT_EQ(Clock->GetPosition(), 10);
  EXPECT_EQ(Clock->FaceColor, clBlack);
  EXPECT_EQ(Clock->HandColor, clBtnFace);
  EXPECT_TRUE(Clock->ControlStyle() & csOpaque);
  ASSERT_NE(Timer(), nullptr);
  EXPECT_FALSE(Timer()->Enabled());
  EXPECT_EQ(Timer()->Interval(), 250u);
}

TEST_F(TimeoutTest, OutOfRangeValuesAreCorrected) {
  struct {
    int Set, Stored;
  } timeouts[] = {{0, 1}, {-7, 1}, {1, 1}, {2500, 2500}},
    positions[] = {{-5, 0}, {150, 100}, {0, 0}, {42, 42}, {100, 100}};
  for (const auto& t : timeouts) {
    Clock->SetTimeout(t.Set);
    EXPECT_EQ(Clock->GetTimeout(), t.Stored) << t.Set;
  }
  for (const auto& p : positions) {
    Clock->SetPosition(p.Set);
    EXPECT_EQ(Clock->GetPosition(), p.Stored) << p.Set;
  }
  EXPECT_FALSE(Clock->GetActive());
}

// The position at each tick, and the time-out at the first tick past the deadline, wherever
// the tick count stands and however long the time-out is.
TEST_F(TimeoutTest, PositionsPerTickAndTheTimeout) {
  struct {
    const char* Name;
    DWORD Start;
    int Timeout;
    std::vector<std::pair<DWORD, int>> Ticks;  // time since the start, position
  } cases[] = {
      {"five seconds", 1000, 5000, {{0, 0}, {1, 0}, {250, 5}, {2500, 50}, {4999, 99}, {5000, 100}}},
      {"across 2^31", 0x7FFFFFFFu - 1000, 5000, {{999, 19}, {1001, 20}, {2500, 50}, {5000, 100}}},
      {"across the wrap at 2^32",
       0xFFFFFFFFu - 2000,
       5000,
       {{1999, 39}, {2001, 40}, {4000, 80}, {5000, 100}}},
      {"a deadline just past the wrap", 0xFFFFFFFFu - 4999, 5000, {{4999, 99}, {5000, 100}}},
      {"eight hours",
       12345,
       8 * 3600 * 1000,
       {{6 * 3600 * 1000, 75}, {8 * 3600 * 1000 - 1, 99}, {8 * 3600 * 1000, 100}}},
      {"the longest time-out",
       0xF0000000u,
       0x7FFFFFFF,
       {{0x3FFFFFFF, 49}, {0x40000000, 50}, {0x7FFFFFFF, 100}}},
      {"one millisecond", 77, 1, {{0, 0}, {1, 100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Timeouts.clear();
    Clock->SetTimeout(c.Timeout);
    gTick = c.Start;
    Clock->SetActive(true);
    EXPECT_EQ(Clock->GetPosition(), 0);
    EXPECT_TRUE(Timer()->Enabled());
    for (const auto& [elapsed, position] : c.Ticks) {
      TickAt(c.Start + elapsed);
      EXPECT_EQ(Clock->GetPosition(), position) << "at " << elapsed;
      EXPECT_TRUE(Clock->GetActive()) << "at " << elapsed;
    }
    EXPECT_TRUE(Timeouts.empty());
    TickAt(c.Start + static_cast<DWORD>(c.Timeout) + 1);
    EXPECT_EQ(Clock->GetPosition(), 100);
    EXPECT_FALSE(Clock->GetActive());
    EXPECT_FALSE(Timer()->Enabled());
    EXPECT_EQ(Timeouts, std::vector<TObject*>{Clock});
    EXPECT_FALSE(ActiveAtTimeout);
  }
}

TEST_F(TimeoutTest, StartingStoppingAndRestarting) {
  gTick = 1000;
  Clock->SetActive(true);
  TickAt(2000);
  ASSERT_EQ(Clock->GetPosition(), 20);
  gTick = 2500;
  Clock->SetActive(true);  // already running: nothing restarts
  EXPECT_EQ(Clock->GetPosition(), 20);
  TickAt(3000);
  EXPECT_EQ(Clock->GetPosition(), 40);

  Clock->SetActive(false);  // stopping keeps the position and fires nothing
  EXPECT_EQ(Clock->GetPosition(), 40);
  EXPECT_FALSE(Timer()->Enabled());
  Clock->SetPosition(70);
  EXPECT_EQ(Clock->GetPosition(), 70);

  gTick = 10000;
  Clock->SetActive(true);  // a new countdown from now
  EXPECT_EQ(Clock->GetPosition(), 0);
  TickAt(11000);
  EXPECT_EQ(Clock->GetPosition(), 20);

  gTick = 12000;
  Clock->SetTimeout(4000);  // a new length restarts from now
  EXPECT_EQ(Clock->GetPosition(), 0);
  TickAt(13000);
  EXPECT_EQ(Clock->GetPosition(), 25);
  gTick = 13500;
  Clock->SetTimeout(4000);  // the same length changes nothing
  TickAt(14000);
  EXPECT_EQ(Clock->GetPosition(), 50);

  Clock->SetActive(false);
  Clock->SetTimeout(1000);  // on a stopped clock only the length changes
  EXPECT_FALSE(Clock->GetActive());
  EXPECT_EQ(Clock->GetPosition(), 50);
  EXPECT_TRUE(Timeouts.empty());
}

TEST_F(TimeoutTest, AHandlerMayStartTheNextCountdown) {
  RestartOnTimeout = true;
  Clock->SetTimeout(1000);
  gTick = 500;
  Clock->SetActive(true);
  TickAt(1501);
  EXPECT_EQ(Timeouts.size(), 1u);
  EXPECT_FALSE(ActiveAtTimeout);
  EXPECT_TRUE(Clock->GetActive());
  EXPECT_EQ(Clock->GetPosition(), 0);
  TickAt(2001);
  EXPECT_EQ(Clock->GetPosition(), 50);
}

TEST_F(TimeoutTest, TheRealTimerTicksWhileTheClockRuns) {
  gTick = 100;
  Clock->SetActive(true);
  gTick = 100 + 2500;
  EXPECT_TRUE(WaitUntil([&] { return Clock->GetPosition() == 50; }, 3000));
  gTick = 100 + 5001;
  EXPECT_TRUE(WaitUntil([&] { return !Clock->GetActive(); }, 3000));
  EXPECT_EQ(Timeouts.size(), 1u);
  EXPECT_EQ(Clock->GetPosition(), 100);
}

// The face, pixel by pixel: background outside the ring and in its hole, HandColor over the
// part passed (clockwise from twelve o'clock to the hand), FaceColor over the rest. Pixels
// next to a border between two of these are not compared.
TEST_F(TimeoutTest, DrawsTheRingTheSliceAndTheHole) {
  Clock->SetColor(clWhite);
  struct {
    int Width, Height, Position;
    TColor Hand;
  } cases[] = {
      {105, 105, 0, clBtnFace}, {105, 105, 10, clBtnFace}, {105, 105, 25, clRed},
      {105, 105, 50, clRed},    {105, 105, 100, clRed},    {160, 80, 0, clBlue},
      {160, 80, 25, clBlue},    {160, 80, 50, clBlue},     {160, 80, 100, clBlue},
      {60, 120, 37, clLime},
  };
  enum TPart { Background, Face, Hand };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << " at " << c.Position);
    Clock->SetBounds(0, 0, c.Width, c.Height);
    Clock->SetPosition(c.Position);
    Clock->HandColor = c.Hand;
    const double a = c.Width * 0.5, b = c.Height * 0.5;
    const double theta = c.Position * 0.01 * 2 * std::numbers::pi;
    const QPoint hand(TTimeout::Round(a + std::sin(theta) * a),
                      TTimeout::Round(b - std::cos(theta) * b));
    const QPoint top(TTimeout::Round(a), 0);
    // The hole: the ellipse inscribed in (x1, y1)-(x2, y2).
    const double x1 = TTimeout::Round(a - a * 0.5), y1 = TTimeout::Round(b - b * 0.5);
    const double x2 = TTimeout::Round(a + a * 0.5), y2 = TTimeout::Round(b + b * 0.5);
    // Clockwise angle from twelve o'clock of the radial through a point.
    auto angle = [&](double x, double y) {
      const double t = std::atan2(x - a, b - y);
      return t < 0 ? t + 2 * std::numbers::pi : t;
    };
    const double from = angle(top.x(), top.y());
    double sweep = angle(hand.x(), hand.y()) - from;
    if (sweep <= 0) sweep += 2 * std::numbers::pi;  // the same radial: the whole ring
    auto part = [&](int x, int y) {
      const double px = x + 0.5, py = y + 0.5;
      auto inside = [&](double cx, double cy, double rx, double ry) {
        return (px - cx) * (px - cx) / (rx * rx) + (py - cy) * (py - cy) / (ry * ry) <= 1;
      };
      if (!inside(a, b, a, b)) return Background;
      if (inside((x1 + x2) / 2, (y1 + y2) / 2, (x2 - x1) / 2, (y2 - y1) / 2)) return Background;
      if (c.Position == 0) return Face;
      double d = angle(px, py) - from;
      if (d < 0) d += 2 * std::numbers::pi;
      return d < sweep ? Hand : Face;
    };
    const QRgb colours[] = {
        qRgb(255, 255, 255), qRgb(0, 0, 0),
        static_cast<QRgb>(0xFF000000u | (ColorToRGB(c.Hand) & 0xFF) << 16 |
                          (ColorToRGB(c.Hand) & 0xFF00) | (ColorToRGB(c.Hand) >> 16 & 0xFF))};
    const QImage shown = Clock->Widget()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(c.Width, c.Height));
    int compared[3] = {0, 0, 0}, wrong = 0;
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x) {
        const TPart p = part(x, y);
        bool edge = false;
        for (int dy = -1; dy <= 1 && !edge; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (part(x + dx, y + dy) != p) edge = true;
        if (edge) continue;
        ++compared[p];
        if ((shown.pixel(x, y) | 0xFF000000u) != colours[p]) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(compared[Background], 0);
    EXPECT_EQ(compared[Face] > 0, c.Position < 100);
    EXPECT_EQ(compared[Hand] > 0, c.Position > 0);
  }
}

TEST(Timer, FiresWhileEnabledAndSaysWhenTheSystemHasNoTimer) {
  TOwned<TTimer> timer = New<TTimer>(nullptr);
  int ticks = 0;
  timer->SetInterval(10);
  timer->SetOnTimer([&](TObject* Sender) {
    EXPECT_EQ(Sender, timer.get());
    if (++ticks == 3) timer->SetEnabled(false);
  });
  QTRY_COMPARE(ticks, 3);
  // A second timer of the same interval, left running until it has ticked five times, shows
  // that the first would have ticked meanwhile had it still been enabled.
  TOwned<TTimer> reference = New<TTimer>(nullptr);
  int referenceTicks = 0;
  reference->SetInterval(10);
  reference->SetOnTimer([&](TObject*) { ++referenceTicks; });
  QTRY_VERIFY(referenceTicks >= 5);
  EXPECT_EQ(ticks, 3);

  // A thread without an event loop has no timers to give; Qt says so too.
  std::string message;
  TExpectedQtWarning noTimers("Timers can only be used with threads started with QThread");
  std::thread([&] {
    TOwned<TTimer> other = New<TTimer>(nullptr);
    other->SetEnabled(false);
    other->SetOnTimer([](TObject*) {});
    try {
      other->SetEnabled(true);
    } catch (const EOutOfResources& e) {
      message = e.what();
    }
  }).join();
  EXPECT_EQ(message, "Not enough timers available");
  EXPECT_EQ(noTimers.Seen(), 1);
}

}  // namespace
