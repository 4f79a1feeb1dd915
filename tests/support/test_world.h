// SPDX-License-Identifier: GPL-3.0-or-later
// A small world written by test code through the world writers: rooms,
// objects, creatures, text sections and pictures, into a fresh folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "world/picture.h"
#include "world/record_files.h"
#include "world/records.h"
#include "world/text_resource.h"

namespace adv::testing {

struct TestWorld {
  std::vector<RoomType> rooms;
  std::vector<NounType> nouns;
  std::vector<CreatureType> creatures;
  std::vector<std::string> text;            // text.res lines (code page 737)
  std::map<std::string, Picture> pictures;  // file name (with .ybl) -> picture

  RoomType& AddRoom(uint16_t index, const std::string& name) {
    RoomType r;
    Reset_Room(r);
    r.index = index;
    r.name.assign(name);
    r.imagefile.assign("");
    rooms.push_back(r);
    return rooms.back();
  }
  NounType& AddNoun(uint16_t index, const std::string& ait, uint16_t location) {
    NounType n;
    Reset_Noun(n);
    n.index = index;
    n.name.assign(ait);
    n.ait.assign(ait);
    n.there_is.assign("There is a " + ait + " here.");
    n.location = location;
    nouns.push_back(n);
    return nouns.back();
  }
  CreatureType& AddCreature(uint16_t index, const std::string& name, uint16_t location) {
    CreatureType c;
    Reset_Creature(c);
    c.index = index;
    c.name.assign(name);
    c.ait.assign(name);
    c.there_is.assign("A " + name + " is here.");
    c.location = location;
    creatures.push_back(c);
    return creatures.back();
  }
  void AddSection(const std::string& header, const std::vector<std::string>& lines,
                  const std::string& keyword) {
    text.push_back(header);
    for (const auto& l : lines) text.push_back(l);
    text.push_back("END_" + keyword);
  }
  // A picture of one colour.
  void AddPicture(const std::string& file, int w, int h, uint8_t colour) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<std::size_t>(w) * h, colour);
    pictures[file] = p;
  }

  // Writes everything into `dir` (created when missing). A logo is added
  // when none was given, since the player needs one to start.
  void Write(const std::filesystem::path& dir) const {
    std::filesystem::create_directories(dir);
    WriteRoomFile(dir / "room.res", rooms);
    WriteNounFile(dir / "object.res", nouns);
    WriteCreatureFile(dir / "creature.res", creatures);
    WriteTextFile(dir / "text.res", text);
    auto pics = pictures;
    if (!pics.count("firm.ybl")) {
      Picture logo;
      logo.width = 255;
      logo.height = 56;
      logo.pixels.assign(255 * 56, 9);
      pics["firm.ybl"] = logo;
    }
    for (const auto& [name, pic] : pics) {
      auto bytes = EncodeYbl(pic);
      std::FILE* f = std::fopen((dir / name).c_str(), "wb");
      if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    }
  }
};

}  // namespace adv::testing
