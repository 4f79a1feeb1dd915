// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting drawn texts into channels by where they land on the game screen.
#include "engine/announcer.h"

#include "engine/layout.h"
#include "engine/text_log.h"

namespace adv {

namespace {

// Only a viewport that spans the whole screen counts as the main screen; any narrower one means a
// popup window is set, so its text goes to kOther.
bool WholeScreen(const ViewPortType& v) {
  return v.x1 == 0 && v.y1 == 0 && v.x2 == kScreenWidth - 1 && v.y2 == kScreenHeight - 1;
}

// An empty text counts as blank too, since find_first_not_of then finds nothing.
bool Blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

// The checks run in order: rows of an open list are silenced even inside a popup, and a point in
// no known region falls through to kOther.
std::optional<TextChannel> ClassifyText(const Graph& g, const OpenListInfo* list, int x, int y) {
  if (list) {
    for (const ScreenRect& row : list->row_rects) {
      if (row.Contains(x, y)) return std::nullopt;
    }
  }
  // Text inside a popup window belongs to the popup, wherever it lies.
  if (!WholeScreen(g.GetViewSettings())) return TextChannel::kOther;
  if (kNameStrip.Contains(x, y)) return TextChannel::kRoomName;
  if (kTextArea.Contains(x, y)) return TextChannel::kTextArea;
  if (kCommandLine.Contains(x, y)) return TextChannel::kCommandLine;
  return TextChannel::kOther;
}

Announcer::Announcer(Device& dev, TextLog* log)
    : dev_(dev), log_(log), previous_(dev.graph().text_observer()) {
  // previous_ is captured before this observer replaces it, so OnText can keep forwarding every
  // text to it.
  dev_.graph().SetTextObserver([this](int x, int y, std::string_view text) { OnText(x, y, text); });
}

Announcer::~Announcer() {
  dev_.graph().SetTextObserver(std::move(previous_));
}

void Announcer::OnText(int x, int y, std::string_view text) {
  // The previous observer sees every text, blank or in a list row, before any filtering.
  if (previous_) previous_(x, y, text);
  if (Blank(text)) return;
  const std::optional<TextChannel> channel = ClassifyText(dev_.graph(), dev_.open_list(), x, y);
  if (!channel) return;
  dev_.Announce(*channel, text);
  // The second argument is true only for a line drawn on the text area's top row.
  if (log_) log_->Note(*channel, y == kTextArea.top, text);
}

}  // namespace adv
