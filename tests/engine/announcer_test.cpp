// SPDX-License-Identifier: GPL-3.0-or-later
// The announcer: which channel a drawn text goes to, and that it leaves the
// transcript's own observer working.
#include "engine/announcer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "device/headless/headless_device.h"
#include "engine/layout.h"

namespace adv {
namespace {

class AnnouncedDevice : public HeadlessDevice {
 public:
  void Announce(TextChannel channel, std::string_view text) override {
    heard.emplace_back(channel, std::string(text));
  }
  std::vector<std::pair<TextChannel, std::string>> heard;
};

TEST(Announcer, ChannelByPlaceOnTheScreen) {
  AnnouncedDevice dev;
  dev.OpenGraphics();
  Graph& g = dev.graph();
  {
    Announcer announcer(dev, nullptr);
    g.OutTextXY(kNameStrip.left, kNameStrip.top, "Hall");
    g.OutTextXY(kTextArea.left, kTextArea.top + 30, "A grand hall.");
    g.OutTextXY(32, 206, "get");
    g.OutTextXY(25, 400, "Weight carried: 2");
    g.OutTextXY(kTextArea.left, kTextArea.top, "   ");  // blank: nothing to say
    // A popup's text is the popup's, even over the text area.
    g.SetViewPort(kTextArea.left, kTextArea.top, kTextArea.right, kTextArea.bottom, true);
    g.OutTextXY(2, 2, "F1 help");
    g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
    // The rows of an open list are read out through its highlight instead.
    OpenListInfo list;
    list.row_rects.push_back({25, 250, 145, 262});
    dev.SetOpenList(&list);
    g.OutTextXY(27, 250, "drink");
    dev.SetOpenList(nullptr);
  }
  g.OutTextXY(kNameStrip.left, kNameStrip.top, "after");  // the announcer is gone

  const std::vector<std::pair<TextChannel, std::string>> want{
      {TextChannel::kRoomName, "Hall"},   {TextChannel::kTextArea, "A grand hall."},
      {TextChannel::kCommandLine, "get"}, {TextChannel::kOther, "Weight carried: 2"},
      {TextChannel::kOther, "F1 help"},
  };
  EXPECT_EQ(dev.heard, want);
  // The transcript still saw every text, the list row and the last one included.
  EXPECT_EQ(dev.drawn_texts().size(), 8u);
  EXPECT_EQ(dev.drawn_texts().back().text, "after");
}

}  // namespace
}  // namespace adv
