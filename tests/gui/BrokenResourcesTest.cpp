// A build whose pictures are missing, damaged or of another kind never shows a half-drawn
// window: making the window fails with a message that says which picture and why, which the
// entry point shows in the exception display.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MenuWindow.h"
#include "winapi/Resources.h"

namespace {

// The embedded table with one entry changed; installed for the lifetime of the object.
class TChangedResources {
 public:
  TChangedResources(const char* Name, std::vector<unsigned char> Data, bool Remove = false) {
    const TResourceTable& table = EmbeddedResources();
    for (std::size_t i = 0; i < table.Count; ++i) {
      TResource entry = table.Entries[i];
      if (entry.Name && std::strcmp(entry.Name, Name) == 0) {
        if (Remove) continue;
        FData = std::move(Data);
        entry.Data = FData.data();
        entry.Size = FData.size();
      }
      FEntries.push_back(entry);
    }
    FTable = {FEntries.data(), FEntries.size()};
    SetResourceTable(&FTable);
  }
  ~TChangedResources() { SetResourceTable(nullptr); }
  TChangedResources(const TChangedResources&) = delete;
  TChangedResources& operator=(const TChangedResources&) = delete;

 private:
  std::vector<unsigned char> FData;
  std::vector<TResource> FEntries;
  TResourceTable FTable{};
};

std::vector<unsigned char> BytesOf(const char* Name) {
  const TResourceTable& table = EmbeddedResources();
  for (std::size_t i = 0; i < table.Count; ++i)
    if (table.Entries[i].Name && std::strcmp(table.Entries[i].Name, Name) == 0)
      return {table.Entries[i].Data, table.Entries[i].Data + table.Entries[i].Size};
  return {};
}

TEST(BrokenResources, TheWindowIsNotMadeAndSaysWhy) {
  auto truncated = BytesOf("HVHOME_GLOWPICTURE");
  truncated.resize(truncated.size() / 2);
  auto thirtyTwoBits = BytesOf("HVINSTALL_NORMALPICTURE");
  thirtyTwoBits[28] = 32;  // bits per pixel: not a depth the pictures come in
  auto damagedJpeg = BytesOf("BACKGROUNDPANEL_PICTURE");
  damagedJpeg.resize(200);
  struct {
    const char* Case;
    const char* Resource;
    std::vector<unsigned char> Data;
    bool Remove;
    const char* Message;  // the start of the message shown
  } cases[] = {
      {"a picture missing", "HVEMAIL_PRESSEDPICTURE", {}, true, "Resource hvEmail_PRESSEDPICTURE not found"},
      {"a bitmap cut short", "HVHOME_GLOWPICTURE", truncated, false, "Bitmap image is not valid"},
      {"a bitmap of another depth", "HVINSTALL_NORMALPICTURE", thirtyTwoBits, false, "Bitmap image is not valid"},
      {"a JPEG where a bitmap belongs", "HVINSTALL_GLOWPICTURE", BytesOf("BACKGROUNDPANEL_PICTURE"), false,
       "Bitmap image is not valid"},
      {"a damaged background", "BACKGROUNDPANEL_PICTURE", damagedJpeg, false, "JPEG image is not valid"},
      {"no icon", "MAINICON", {}, true, "Resource MAINICON not found"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TChangedResources resources(c.Resource, std::move(c.Data), c.Remove);
    try {
      TMenuWindow window("CDTITEL=Kapot\n");
      ADD_FAILURE() << "the window was made";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().rfind(c.Message, 0), 0u) << e.Message();
    }
  }
}

}  // namespace
