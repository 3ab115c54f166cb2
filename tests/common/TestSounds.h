#pragma once
// WAVE resources for player tests, put in place of the embedded ones for the object's
// lifetime: the embedded ones, plus short sounds each made of one sample value repeated, so
// that a recorded play tells which sound it was. Numbered ones: 1 and 2.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/Wav.h"
#include "winapi/Resources.h"

class TTestSounds {
 public:
  struct TSound {
    const char* Name;  // null for a numbered one
    WORD Id;
    std::int16_t Marker;
    int Samples;  // at 22050 Hz
  };
  // Each 20 to 40 ms long.
  static constexpr TSound kSounds[] = {
      {nullptr, 1, 101, 441}, {nullptr, 2, 102, 551}, {"ALPHA", 0, 201, 661},
      {"BETA", 0, 202, 771},  {"GAMMA", 0, 203, 881}, {"DELTA", 0, 204, 500},
  };

  TTestSounds() {
    const TResourceTable& embedded = EmbeddedResources();
    FEntries.assign(embedded.Entries, embedded.Entries + embedded.Count);
    FFiles.reserve(std::size(kSounds));
    for (const TSound& s : kSounds) {
      FFiles.push_back(WavBytes(22050, 1, std::vector<std::int16_t>(s.Samples, s.Marker)));
      FEntries.push_back({"WAVE", s.Name, s.Id,
                          reinterpret_cast<const unsigned char*>(FFiles.back().data()),
                          FFiles.back().size()});
    }
    FTable = {FEntries.data(), FEntries.size()};
    SetResourceTable(&FTable);
  }
  ~TTestSounds() { SetResourceTable(nullptr); }
  TTestSounds(const TTestSounds&) = delete;
  TTestSounds& operator=(const TTestSounds&) = delete;

  // Which test sound a recorded play was (its marker), 0 for any other sound.
  static int MarkerOf(const std::vector<std::int16_t>& Samples) {
    for (const TSound& s : kSounds)
      if (Samples.size() == static_cast<std::size_t>(s.Samples) && Samples.front() == s.Marker)
        return s.Marker;
    return 0;
  }

  // The samples of an embedded WAVE resource, read straight from its data chunk (the two-chunk
  // layout of the button sounds), empty when there is no such resource.
  static std::vector<std::int16_t> EmbeddedSamples(const std::string& Name) {
    const TResourceTable& table = EmbeddedResources();
    for (std::size_t i = 0; i < table.Count; ++i) {
      const TResource& r = table.Entries[i];
      if (r.Name == nullptr || Name != r.Name || r.Size < 44) continue;
      std::vector<std::int16_t> samples((r.Size - 44) / 2);
      for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = static_cast<std::int16_t>(r.Data[44 + 2 * k] | (r.Data[45 + 2 * k] << 8));
      return samples;
    }
    return {};
  }

 private:
  std::vector<std::string> FFiles;
  std::vector<TResource> FEntries;
  TResourceTable FTable{};
};
