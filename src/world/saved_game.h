// SPDX-License-Identifier: GPL-3.0-or-later
// The saved-game record: 914 bytes, no header.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace adv {

inline constexpr std::size_t kSaveRecordSize = 914;

struct SaveRecType {
  uint16_t smylocation = 0;
  uint16_t sscore = 0;
  uint16_t sweight = 0;
  uint16_t ssize = 0;
  uint16_t sroomvisitcount = 0;
  uint16_t sturnsinroom = 0;
  uint16_t sfightturns = 0;
  uint16_t stotturns = 0;
  std::array<bool, 198> sroomvisited{};
  std::array<uint16_t, 100> snounloc{};
  std::array<bool, 100> son{};
  std::array<bool, 100> sclosed{};
  std::array<bool, 100> slocked{};
  std::array<uint16_t, 100> screatloc{};
  bool operator==(const SaveRecType&) const = default;
};

std::vector<uint8_t> EncodeSave(const SaveRecType& rec);
// Decodes the first 914 bytes; std::nullopt when fewer are given.
std::optional<SaveRecType> DecodeSave(std::span<const uint8_t> bytes);

// Writes through a temporary file in the same folder renamed over the
// target, so a failed write never destroys an earlier save. False with
// `error` set on failure.
bool WriteSaveFile(const std::filesystem::path& path, const SaveRecType& rec, std::string* error);
// Reads the first 914 bytes only. std::nullopt when the file is missing, no
// regular file, unreadable or shorter than 914 bytes.
std::optional<SaveRecType> ReadSaveFile(const std::filesystem::path& path);

}  // namespace adv
