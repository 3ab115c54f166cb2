// TThread: its queue before it runs, Synchronize on the GUI thread with exceptions carried
// back, threads that free themselves, an exception that ends Execute shown once.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "common/Pump.h"
#include "common/ReportedExceptions.h"
#include "vcl/Exception.h"
#include "vcl/Thread.h"
#include "winapi/WinUser.h"

namespace {

// Waits for one message, then runs Body inside Synchronize and keeps what happened.
class TSyncThread final : public TThread {
 public:
  TSyncThread(std::function<void()> Body, std::atomic<int>& Done)
      : TThread(false), FBody(std::move(Body)), FDone(Done) {
    FreeOnTerminate = true;
  }
  ~TSyncThread() override { FDone.fetch_add(1); }

 protected:
  void Execute() override {
    MSG msg;
    GetMessageA(&msg, nullptr, 0, 0);
    Synchronize(FBody);
  }

 private:
  std::function<void()> FBody;
  std::atomic<int>& FDone;
};

class ThreadTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_TRUE(PumpUntil([&] { return TThread::Living() == FThreadsBefore; }));
  }
  const int FThreadsBefore = TThread::Living();
  std::vector<std::string> Reported;
  TReportedExceptions FReporter{Reported};
};

TEST_F(ThreadTest, SynchronizeRunsOnTheGuiThreadAndTheThreadFreesItself) {
  std::atomic<int> done{0};
  bool ranOnMain = false;
  auto* thread =
      TThread::NewFreeOnTerminate<TSyncThread>([&] { ranOnMain = IsMainThread(); }, done);
  // The queue exists before the constructor returned, although the thread may not yet run.
  EXPECT_TRUE(PostThreadMessageA(thread->ThreadID(), 0x800, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
  EXPECT_TRUE(ranOnMain);
  EXPECT_TRUE(Reported.empty());
}

TEST_F(ThreadTest, AnExceptionInTheSynchronisedMethodIsRaisedOnTheWorkerAndShownOnce) {
  std::atomic<int> done{0};
  auto* thread = TThread::NewFreeOnTerminate<TSyncThread>(
      [] { throw Exception("TTest: raised on the GUI thread"); }, done);
  PostThreadMessageA(thread->ThreadID(), 0x800, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return done == 1 && !Reported.empty(); }));
  EXPECT_EQ(Reported, (std::vector<std::string>{"TTest: raised on the GUI thread"}));
  CheckSynchronize(20);
  EXPECT_EQ(Reported.size(), 1u);
}

TEST_F(ThreadTest, AnOwnedThreadIsAskedToEndAndWaitedForWhenDestroyed) {
  class TSpinner final : public TThread {
   public:
    TSpinner() : TThread(false) {}
    std::atomic<int> Turns{0};

   protected:
    void Execute() override {
      while (!Terminated()) Turns.fetch_add(1);
    }
  };
  auto thread = New<TSpinner>();
  while (thread->Turns == 0) std::this_thread::yield();
  thread.reset();  // returns only once Execute has ended
  EXPECT_EQ(TThread::Living(), FThreadsBefore);
}

TEST_F(ThreadTest, SynchronizeOnTheGuiThreadRunsTheMethodAtOnce) {
  class TProbe final : public TThread {
   public:
    TProbe() : TThread(true) {}
    using TThread::Synchronize;

   protected:
    void Execute() override {}
  };
  bool ran = false;
  TProbe::Synchronize([&] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace
