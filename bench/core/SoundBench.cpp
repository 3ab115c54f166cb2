// Sound players through the real SDL2 outputs (SDL's disk driver, pacing in real time).
//
// EnqueueToFirstSample: from TWaveQueuePlayer::Enqueue on an idle player to the sound's first
// sample being handed to the device, over many sounds; median and 95th percentile against the
// sound's own length and the device's buffer period. Aim: within one buffer period.
//
// StreamWhileGuiBusy: TMemoryWavePlayer streaming 44.1 kHz stereo in blocks of a given length
// while the GUI thread works in 4 ms slices between synchronised calls; the samples written
// by the device are searched for gaps (underruns). Reports gaps per block length; the
// smallest length without a gap is the figure. Aim: 20 ms or less. LUMACREST_STREAM_SECONDS
// sets the length of each run (60 by default). The reference, measured alongside: how late a
// plain thread wakes from 1 ms sleeps, which shows what the machine's other load costs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sound/MemoryWavePlayer.h"
#include "sound/WaveQueuePlayer.h"
#include "vcl/Thread.h"
#include "winapi/SdlAudio.h"
#include "winapi/SoundOutput.h"

namespace {

using TClock = std::chrono::steady_clock;

std::atomic<TClock::rep> gFirstSample{0};

void OnFirstSample() {
  gFirstSample.store(TClock::now().time_since_epoch().count());
  gFirstSample.notify_all();
}

void UseDiskDriver(const std::string& File) {
  setenv("SDL_AUDIODRIVER", "disk", 0);
  setenv("SDL_DISKAUDIOFILE", File.c_str(), 1);
}

double Percentile(std::vector<double> Values, double P) {
  std::sort(Values.begin(), Values.end());
  return Values[static_cast<std::size_t>(P * static_cast<double>(Values.size() - 1))];
}

void EnqueueToFirstSample(benchmark::State& State) {
  UseDiskDriver("/dev/null");
  SetSoundStartHook(&OnFirstSample);
  auto player = New<TWaveQueuePlayer>(nullptr);
  constexpr double kSoundMs = 1332 * 1000.0 / 22050;  // START_PRESS
  const double bufferMs = SdlBufferFrames(22050, 10) * 1000.0 / 22050;
  std::vector<double> latencies;
  for (auto _ : State) {
    for (int i = 0; i < static_cast<int>(State.range(0)); ++i) {
      while (!player->Idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Starts at a random point of the device's period, as a user's action does.
      std::this_thread::sleep_for(std::chrono::microseconds(1000 + (i * 7919) % 11000));
      const TClock::rep before = gFirstSample.load();
      const TClock::time_point start = TClock::now();
      player->Enqueue("start_press");
      gFirstSample.wait(before);
      const auto heard = TClock::time_point(TClock::duration(gFirstSample.load()));
      latencies.push_back(std::chrono::duration<double, std::milli>(heard - start).count());
    }
  }
  SetSoundStartHook(nullptr);
  const double median = Percentile(latencies, 0.5), p95 = Percentile(latencies, 0.95);
  State.counters["median_ms"] = median;
  State.counters["p95_ms"] = p95;
  State.counters["buffer_ms"] = bufferMs;
  State.counters["sound_ms"] = kSoundMs;
  State.counters["median_per_buffer"] = median / bufferMs;
  State.counters["p95_per_buffer"] = p95 / bufferMs;
  State.counters["median_per_sound"] = median / kSoundMs;
}
BENCHMARK(EnqueueToFirstSample)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The GUI thread: busy in slices, running the synchronised calls in between, for Seconds.
void BusyGuiThread(double Seconds, const std::function<bool()>& Done) {
  const auto end = TClock::now() + std::chrono::duration<double>(Seconds);
  while (TClock::now() < end && !Done()) {
    const auto slice = TClock::now() + std::chrono::milliseconds(4);
    while (TClock::now() < slice) benchmark::ClobberMemory();
    CheckSynchronize();
  }
}

void StreamWhileGuiBusy(benchmark::State& State) {
  const double seconds = std::getenv("LUMACREST_STREAM_SECONDS")
                             ? std::atof(std::getenv("LUMACREST_STREAM_SECONDS"))
                             : 60.0;
  const double blockMs = static_cast<double>(State.range(0)) / 10;
  const int frames = static_cast<int>(44100 * blockMs / 1000);
  const std::string file = "/tmp/lumacrest-stream-bench-" + std::to_string(State.range(0)) + ".raw";
  UseDiskDriver(file);
  const int threadsBefore = TThread::Living();
  long gaps = 0;
  // The reference: how late a plain thread wakes from 1 ms sleeps during the run, which says
  // how much the machine's other load delays every thread of the chain.
  std::atomic<bool> measuring{true};
  std::vector<double> late;
  std::thread sleeper([&] {
    while (measuring) {
      const auto start = TClock::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      late.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count() - 1);
    }
  });
  for (auto _ : State) {
    auto player = New<TMemoryWavePlayer>(nullptr);
    // Samples never 0, so silence in the output is a gap.
    std::vector<std::int16_t> block(static_cast<std::size_t>(frames) * 2);
    long added = 0;
    const long total = static_cast<long>(seconds * 1000 / blockMs);
    auto add = [&] {
      for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::int16_t>(
            1 + (added * static_cast<long>(block.size()) + static_cast<long>(i)) % 20000);
      player->AddBuffer(block.data(), static_cast<int>(block.size() * 2));
      ++added;
    };
    long requests = 0;
    player->OnNeedData = [&](TObject*) {
      ++requests;
      if (added < total) add();
    };
    add();
    BusyGuiThread(seconds + 5, [&] { return requests >= total + 1; });
    player.reset();
    while (TThread::Living() != threadsBefore) CheckSynchronize(5);
  }
  measuring = false;
  sleeper.join();
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::remove(file.c_str());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const auto first =
      std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
  const auto last =
      std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; }).base();
  for (auto it = first; it < last; ++it)
    if (*it == 0 && *(it - 1) != 0) ++gaps;
  State.counters["block_ms"] = blockMs;
  State.counters["device_buffer_ms"] = SdlBufferFrames(44100, 5) * 1000.0 / 44100;
  State.counters["gaps"] = static_cast<double>(gaps);
  State.counters["wake_late_p99_ms"] = Percentile(late, 0.99);
  State.counters["wake_late_max_ms"] = Percentile(late, 1.0);
  State.counters["max_late_per_block"] = Percentile(late, 1.0) / blockMs;
  // Stalls longer than the time a block leaves to answer its request, after the device's own
  // buffer: each can cost a gap whatever the players do.
  const double margin = blockMs - SdlBufferFrames(44100, 5) * 1000.0 / 44100;
  State.counters["stalls_over_margin"] = static_cast<double>(
      std::count_if(late.begin(), late.end(), [&](double l) { return l > margin; }));
  State.counters["block_per_20ms_aim"] = blockMs / 20;
}
// Block lengths in tenths of a millisecond.
BENCHMARK(StreamWhileGuiBusy)
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
