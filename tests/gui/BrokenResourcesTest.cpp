// A build whose pictures are missing, damaged or of another kind never shows a half-drawn
// window: making the window fails with a message that says which picture and why, which the
// entry point shows in the exception display.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MenuWindow.h"
#include "common/Embedded.h"
#include "winapi/Resources.h"

namespace {

// The embedded table with one entry changed; installed for the lifetime of the object.
class TChangedResources {
 public:
  TChangedResources(const char* Name, std::vector<unsigned char> Data, bool Remove = false)
      : FData(std::move(Data)), FResources(Changed(Name, FData, Remove)) {}

 private:
  static std::vector<TResource> Changed(const char* Name, const std::vector<unsigned char>& Data,
                                        bool Remove) {
    std::vector<TResource> entries;
    for (TResource entry : EmbeddedEntries()) {
      if (entry.Name && std::strcmp(entry.Name, Name) == 0) {
        if (Remove) continue;
        entry.Data = Data.data();
        entry.Size = Data.size();
      }
      entries.push_back(entry);
    }
    return entries;
  }

  std::vector<unsigned char> FData;
  TScopedResources FResources;
};

std::vector<unsigned char> BytesOf(const char* Name) {
  const std::string_view bytes = Embedded(Name);
  return {bytes.begin(), bytes.end()};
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
      {"a picture missing",
       "HVEMAIL_PRESSEDPICTURE",
       {},
       true,
       "Resource hvEmail_PRESSEDPICTURE not found"},
      {"a bitmap cut short", "HVHOME_GLOWPICTURE", truncated, false, "Bitmap image is not valid"},
      {"a bitmap of another depth", "HVINSTALL_NORMALPICTURE", thirtyTwoBits, false,
       "Bitmap image is not valid"},
      {"a JPEG where a bitmap belongs", "HVINSTALL_GLOWPICTURE", BytesOf("BACKGROUNDPANEL_PICTURE"),
       false, "Bitmap image is not valid"},
      {"a damaged background", "BACKGROUNDPANEL_PICTURE", damagedJpeg, false,
       "JPEG image is not valid"},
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
