// The players inside the application: the window's WaveQueuePlayer, synchronised calls run by
// the Qt event loop, a failing handler shown in the exception display once, and the window
// destroyed while sounds still wait.

#include <QTest>

#include <gtest/gtest.h>

#include "MenuWindow.h"
#include "Waiting.h"
#include "common/PacedOutput.h"
#include "common/TestSounds.h"
#include "sound/WaveQueuePlayer.h"
#include "vcl/Exception.h"
#include "vcl/Thread.h"

namespace {

// A menu with one category holding one title, enough for the window to build a full list and its
// player.
const char kMenu[] =
    "CDTITEL=Geluid\r\n[p]\r\nSOORT=Spellen\r\nTITEL=Dammen\r\nDIRC=dam\r\nEXEC=setup.sh\r\n";

TEST(SoundPlayers, TheWindowOwnsOnePlayerCreatedLast) {
  TMenuWindow window(kMenu);
  ASSERT_NE(window->WaveQueuePlayer, nullptr);
  EXPECT_EQ(window->WaveQueuePlayer->Name, "WaveQueuePlayer");
  EXPECT_EQ(window->WaveQueuePlayer->Owner(), &window.Form());
  // Created last: the window's final component is the player itself.
  EXPECT_EQ(window->Components(window->ComponentCount() - 1), window->WaveQueuePlayer);
  EXPECT_TRUE(window->WaveQueuePlayer->Idle());
  EXPECT_FALSE(window->WaveQueuePlayer->OnNotification);
}

TEST(SoundPlayers, NotificationsArriveThroughTheEventLoop) {
  // Taken before the window exists, so the last check can see the player's worker thread end with
  // the window.
  const int threadsBefore = TThread::Living();
  TTestSounds sounds;
  TPacedOutput output;
  {
    TMenuWindow window(kMenu);
    int notified = 0;
    window->WaveQueuePlayer->OnNotification = [&](TObject*) { ++notified; };
    window->WaveQueuePlayer->Enqueue("start_glow");
    window->WaveQueuePlayer->EnqueueNotification();
    // The handler runs only when the event loop delivers the notification, so the test waits
    // instead of checking at once.
    EXPECT_TRUE(WaitUntil([&] { return notified == 1; }));
    // The sound was queued before the notification, so by the time the handler ran it had been
    // played.
    EXPECT_EQ(output.Plays().size(), 1u);
  }
  // Leaving the block destroys the window; the check shows no worker thread outlives it.
  EXPECT_TRUE(WaitUntil([&] { return TThread::Living() == threadsBefore; }));
}

TEST(SoundPlayers, AFailingHandlerIsShownInTheExceptionDisplayOnce) {
  const int threadsBefore = TThread::Living();
  TRecordedDialogs dialogs;
  {
    auto player = New<TWaveQueuePlayer>(nullptr);
    player->OnNotification = [](TObject*) {
      throw Exception("TWaveQueuePlayer: test handler failed");
    };
    player->EnqueueNotification();
    EXPECT_TRUE(WaitUntil([&] { return dialogs.Boxes.size() == 1; }));
    // The worker ends after the failing handler, which is why the second notification below
    // reaches nothing.
    EXPECT_TRUE(WaitUntil([&] { return TThread::Living() == threadsBefore; }));
    player->EnqueueNotification();  // the worker has ended: nothing happens
  }
  // Lets any late delivery arrive, so the count of one also shows the second notification was
  // never handled.
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.Boxes.size(), 1u);
  EXPECT_EQ(dialogs.Boxes[0].first, TDialogKind::dkError);
  // The shown text gains a full stop that the thrown message lacks.
  EXPECT_EQ(dialogs.Boxes[0].second, "TWaveQueuePlayer: test handler failed.");
}

TEST(SoundPlayers, TheWindowGoesWhileSoundsWaitAndTheyStillPlay) {
  const int threadsBefore = TThread::Living();
  TTestSounds sounds;
  TPacedOutput output;
  {
    TMenuWindow window(kMenu);
    // Holding the output keeps ALPHA playing, so BETA and the notification are still queued when
    // the window goes.
    output.Hold();
    window->WaveQueuePlayer->Enqueue("ALPHA");
    ASSERT_TRUE(output.WaitForStarts(1));
    window->WaveQueuePlayer->Enqueue("BETA");
    window->WaveQueuePlayer->OnNotification = [](TObject*) {
      ADD_FAILURE() << "fired after the window went";
    };
    window->WaveQueuePlayer->EnqueueNotification();
    window.Destroy();  // returns although a sound is held
  }
  // Only now can ALPHA finish and BETA follow; the notification handler must stay silent.
  output.Release();
  EXPECT_TRUE(WaitUntil([&] { return TThread::Living() == threadsBefore; }));
  ASSERT_EQ(output.Plays().size(), 2u);
  // The marker of the second play shows it is the sound queued second that still played after the
  // window went.
  EXPECT_EQ(TTestSounds::MarkerOf(output.Plays()[1].Samples), 202);
}

}  // namespace
