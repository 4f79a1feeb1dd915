// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian field cursors over a fixed record buffer, shared by the
// record, text and saved-game codecs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "world/records.h"

namespace adv::detail {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint8_t U8() { return pos_ < bytes_.size() ? bytes_[pos_++] : (++pos_, 0); }
  uint16_t U16() {
    uint16_t lo = U8();
    uint16_t hi = U8();
    return static_cast<uint16_t>(lo | (hi << 8));
  }
  bool Bool() { return U8() != 0; }
  template <std::size_t N>
  PString<N> Str() {
    PString<N> s;
    uint8_t len = U8();
    // A length byte above the capacity would read past the field.
    s.length = static_cast<uint8_t>(std::min<std::size_t>(len, N));
    for (auto& b : s.bytes) b = U8();
    return s;
  }
  std::size_t pos() const { return pos_; }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::size_t reserve) { out_.reserve(reserve); }
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v & 0xff));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void Bool(bool v) { out_.push_back(v ? 1 : 0); }
  template <std::size_t N>
  void Str(const PString<N>& s) {
    out_.push_back(static_cast<uint8_t>(std::min<std::size_t>(s.length, N)));
    out_.insert(out_.end(), s.bytes.begin(), s.bytes.end());
  }
  std::vector<uint8_t>& bytes() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

// Writes the bytes; false when the file cannot be created or written.
bool WriteWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace adv::detail
