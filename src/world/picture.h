// SPDX-License-Identifier: GPL-3.0-or-later
// .ybl pictures: a 4-byte header (W-1, H-1 as signed 16-bit) and n strips,
// each an image block padded to a common length L.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace adv {

inline constexpr uint32_t kPixelsPerStrip = 130968;  // 65536 + 65432

struct PictureLayout {
  int strips = 1;            // n = W*H div 130968 + 1
  uint32_t strip_bytes = 0;  // L = (file size - 4) div n
  int strip_step = 0;        // (W-1) div n: x offset between strip corners
};

// n and the strip step for a picture of W x H pixels.
int StripCount(int width, int height);
PictureLayout ComputeLayout(int width, int height, uint64_t file_size);

// An image block of w x h colour indices (the layout of GetImage/PutImage).
std::vector<uint8_t> EncodeImageBlock(int w, int h, std::span<const uint8_t> pixels);
// Decodes a block into w, h and pixels; false when it is too short.
bool DecodeImageBlock(std::span<const uint8_t> block, int& w, int& h, std::vector<uint8_t>& pixels);

// The 4-byte header of a .ybl file: W-1 and H-1 as stored (signed; a
// negative value marks a malformed picture).
struct YblHeader {
  int xdim = 0;
  int ydim = 0;
};
inline constexpr std::size_t kYblHeaderSize = 4;
// `bytes` must hold at least the header.
YblHeader DecodeYblHeader(std::span<const uint8_t> bytes);
// Reads the header at the stream's position; std::nullopt when the stream
// ends first.
std::optional<YblHeader> ReadYblHeader(std::istream& in);

// A whole picture, pixels row-major colour indices 0..15.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};
// Builds the bytes of a .ybl file for the picture, cut into strips.
std::vector<uint8_t> EncodeYbl(const Picture& pic);
// Decodes a whole .ybl file; throws WorldError naming `name` when it is
// malformed (negative size, shorter than its strips).
Picture DecodeYbl(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace adv
