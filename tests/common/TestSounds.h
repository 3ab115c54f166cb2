#pragma once
// WAVE resources for player tests, put in place of the embedded ones for the object's
// lifetime: the embedded ones, plus short sounds each made of one sample value repeated, so
// that a recorded play tells which sound it was. Numbered ones: 1 and 2.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Embedded.h"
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

  TTestSounds() : FFiles(Files()), FResources(Entries(FFiles)) {}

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
    const std::string_view wav = Embedded(Name.c_str(), "WAVE");
    if (wav.size() < 44) return {};
    const auto* data = reinterpret_cast<const unsigned char*>(wav.data());
    std::vector<std::int16_t> samples((wav.size() - 44) / 2);
    for (std::size_t k = 0; k < samples.size(); ++k)
      samples[k] = static_cast<std::int16_t>(data[44 + 2 * k] | (data[45 + 2 * k] << 8));
    return samples;
  }

 private:
  static std::vector<std::string> Files() {
    std::vector<std::string> files;
    for (const TSound& s : kSounds)
      files.push_back(WavBytes(22050, 1, std::vector<std::int16_t>(s.Samples, s.Marker)));
    return files;
  }
  static std::vector<TResource> Entries(const std::vector<std::string>& Files) {
    std::vector<TResource> entries = EmbeddedEntries();
    for (std::size_t i = 0; i < std::size(kSounds); ++i)
      entries.push_back({"WAVE", kSounds[i].Name, kSounds[i].Id,
                         reinterpret_cast<const unsigned char*>(Files[i].data()), Files[i].size()});
    return entries;
  }

  std::vector<std::string> FFiles;
  TScopedResources FResources;
};
