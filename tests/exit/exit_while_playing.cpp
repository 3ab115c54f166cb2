// Ends the program as the menu does, with sounds still queued and playing: the window's
// components are destroyed with the application, each player's destructor returns at once,
// and main returns while the workers still play, one of them waiting for the GUI thread.

#include <vector>

#include "sound/MemoryWavePlayer.h"
#include "sound/WaveQueuePlayer.h"
#include "vcl/Forms.h"

int main() {
  TApplication application;
  Application->Initialize();
  Application->SetTitle("Lumacrest");

  auto* queue = Create<TWaveQueuePlayer>(Application);
  for (int i = 0; i < 20; ++i) queue->Enqueue(i % 2 ? "start_unglow" : "start_glow");
  queue->EnqueueNotification();

  auto* stream = Create<TMemoryWavePlayer>(Application);
  const std::vector<char> block(44100 * 4, 7);  // one second each
  stream->OnNeedData = [&](TObject*) {
    stream->AddBuffer(block.data(), static_cast<int>(block.size()));
  };
  stream->AddBuffer(block.data(), static_cast<int>(block.size()));
  stream->AddBuffer(block.data(), static_cast<int>(block.size()));
  // No event is handled from here on: the stream's request for data waits for a GUI thread
  // that is about to end.
  return 0;
}
