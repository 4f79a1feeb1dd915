// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/map.h"

#include <map>
#include <set>
#include <sstream>

#include "authoring/fields.h"
#include "device/cp737.h"

namespace adv::authoring {

namespace {

// Wraps the text in double quotes for a DOT label, escaping quotes and backslashes and turning
// each newline into the two characters \n, which Graphviz reads as a line break; for example, a"b
// becomes "a\"b".
std::string Quote(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Room 7 becomes r7. The same id is used for a room's node, for both ends of its edges and for a
// placeholder when no room has that index, so they all join up.
std::string Node(uint16_t n) {
  return "r" + std::to_string(n);
}

}  // namespace

// Writes every room node first, then every exit and special edge, then a red placeholder for each
// target that is not a room, and a legend only when some room has a fate. The first room in
// w.rooms is taken as the start.
std::string WorldToDot(const WorldData& w, const RoomFates& fates) {
  std::map<uint16_t, const NounType*> nouns;
  for (const auto& e : w.nouns) nouns.emplace(e.rec.index, &e.rec);
  std::set<uint16_t> rooms;
  for (const auto& e : w.rooms) rooms.insert(e.rec.index);
  // Gives the bare index when no noun has it or its name is empty, else the index and the name,
  // such as "12 lamp".
  auto noun_label = [&](uint16_t n) {
    auto it = nouns.find(n);
    std::string label = std::to_string(n);
    if (it != nouns.end() && it->second->ait.length > 0)
      label += " " + Cp737ToUtf8(it->second->ait.str());
    return label;
  };

  std::ostringstream out;
  out << "digraph world {\n"
         "  graph [fontname=\"Helvetica\", overlap=false];\n"
         "  node [shape=box, style=\"rounded,filled\", fillcolor=white, fontname=\"Helvetica\"];\n"
         "  edge [fontname=\"Helvetica\", fontsize=10];\n";
  // A set, so a target named by several exits gets only one placeholder, written in index order.
  std::set<uint16_t> missing;
  bool first = true;
  for (const auto& e : w.rooms) {
    const auto& r = e.rec;
    std::string label = std::to_string(r.index) + " " + Cp737ToUtf8(r.name.str());
    std::vector<std::string> notes;
    if (first) notes.push_back("start");
    if (r.index == 50) notes.push_back("winning room");
    if (r.game_end) notes.push_back("game ends here");
    // A light of 1 is noted as dark; a larger value is shown as the label of the noun with that
    // index.
    if (r.light == 1) notes.push_back("dark");
    if (r.light > 1) notes.push_back("seen with " + noun_label(r.light));
    // Each room scans every noun and every creature, so the work grows with rooms times nouns.
    for (const auto& n : w.nouns) {
      if (n.rec.location == r.index && n.rec.locked) {
        std::string lock = "locked: " + Cp737ToUtf8(n.rec.ait.str());
        if (n.rec.key != 0) lock += " (key " + noun_label(n.rec.key) + ")";
        notes.push_back(lock);
      }
    }
    for (const auto& c : w.creatures) {
      if (c.rec.location == r.index) {
        notes.push_back(std::string(c.rec.hostile ? "hostile: " : "creature: ") +
                        Cp737ToUtf8(c.rec.ait.str()));
      }
    }
    const bool dead_end = fates.dead_end.count(r.index) > 0;
    const bool doomed = fates.doomed.count(r.index) > 0;
    if (dead_end) notes.push_back("dead end");
    if (doomed) notes.push_back("only deaths ahead");
    for (const auto& n : notes) label += "\n" + n;
    std::string attrs = "label=" + Quote(label);
    if (dead_end) attrs += ", style=\"rounded,filled,dashed\", color=red, fontcolor=red";
    if (doomed) attrs += ", style=\"rounded,filled,dotted\", color=darkorange";
    // Only one fill colour is added, in this order: index 50 first, then game_end, then any
    // non-zero light.
    if (r.index == 50)
      attrs += ", fillcolor=palegreen";
    else if (r.game_end)
      attrs += ", fillcolor=lightpink";
    else if (r.light != 0)
      attrs += ", fillcolor=gray85";
    if (first) attrs += ", penwidth=2.5";
    out << "  " << Node(r.index) << " [" << attrs << "];\n";
    first = false;
  }
  for (const auto& e : w.rooms) {
    const auto& r = e.rec;
    // Directions 1 to 12 are looked up; a target of 0 means no exit that way. ExitName gives the
    // label shown for direction k.
    for (int k = 1; k <= 12; ++k) {
      uint16_t to = r.direction[k];
      if (to == 0) continue;
      if (!rooms.count(to)) missing.insert(to);
      out << "  " << Node(r.index) << " -> " << Node(to) << " [label=" << Quote(ExitName(w, k))
          << "];\n";
    }
    // A non-zero key draws a dashed red edge to r.special, labelled with the key noun. The target
    // is checked like any exit.
    if (r.key != 0) {
      if (!rooms.count(r.special)) missing.insert(r.special);
      out << "  " << Node(r.index) << " -> " << Node(r.special)
          << " [style=dashed, color=red, fontcolor=red, label="
          << Quote("special: " + noun_label(r.key)) << "];\n";
    }
  }
  for (uint16_t m : missing) {
    out << "  " << Node(m) << " [label=" << Quote(std::to_string(m) + "\nno such room")
        << ", color=red, fontcolor=red];\n";
  }
  // Explains only the frame styles that actually appear in the graph.
  std::string legend;
  if (!fates.dead_end.empty()) {
    legend += "dashed red frame: a dead end, every state reached there can no longer win\n";
  }
  if (!fates.doomed.empty()) {
    legend += "dotted orange frame: every way on from there ends in a death\n";
  }
  if (!legend.empty()) {
    out << "  legend [shape=plaintext, style=\"\", label=" << Quote(legend) << "];\n";
  }
  out << "}\n";
  return out.str();
}

}  // namespace adv::authoring
