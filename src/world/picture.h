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

#include "world/input_file.h"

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

// The strip length a picture may have: one image block never exceeds it.
inline constexpr uint32_t kMaxStripBytes = 65535;

// The player's rules for a picture file, shared by everything that reads
// one. Each throws WorldError naming `name`.
// The layout of a picture of W-1 = xdim, H-1 = ydim in a file of
// `file_size` bytes; refuses strips longer than an image block.
PictureLayout CheckedLayout(const YblHeader& header, uint64_t file_size, const std::string& name);
// A strip must hold the whole block its own header announces; `strip` is
// the 1-based number of `strips`.
void CheckStrip(std::span<const uint8_t> bytes, int strip, int strips, const std::string& name);

// The header of a .ybl file alone; std::nullopt when the file cannot be
// opened (see InputFile); throws WorldError when it is shorter than that.
std::optional<YblHeader> ReadYblFileHeader(const std::filesystem::path& path);

// A .ybl file opened for reading strip by strip, as the player paints it:
// only the header and the strips its header allows are ever read.
class YblFile {
 public:
  // std::nullopt when the file cannot be opened (see InputFile); throws
  // WorldError when it is shorter than its header.
  static std::optional<YblFile> Open(const std::filesystem::path& path, std::string* why = nullptr);
  const YblHeader& header() const { return header_; }
  uint64_t size() const { return file_.size(); }
  const std::string& name() const { return name_; }
  // The layout (see CheckedLayout); call only for a header without negative
  // sizes.
  PictureLayout Layout() const { return CheckedLayout(header_, file_.size(), name_); }
  // Reads strip `i` (1-based) of `layout` into `strip` and checks it.
  void ReadStrip(const PictureLayout& layout, int i, std::vector<uint8_t>& strip) const;

 private:
  YblFile(InputFile file, YblHeader header, std::string name)
      : file_(std::move(file)), header_(header), name_(std::move(name)) {}
  InputFile file_;
  YblHeader header_;
  std::string name_;
};

// A whole picture, pixels row-major colour indices 0..15.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};
// Builds the bytes of a .ybl file for the picture, cut into strips.
std::vector<uint8_t> EncodeYbl(const Picture& pic);
// Decodes a whole .ybl file; throws WorldError naming `name` when it is
// malformed (negative size, shorter than its strips, strips too long).
Picture DecodeYbl(std::span<const uint8_t> bytes, const std::string& name);
// Reads and decodes a .ybl file by the same rules, reading no more than the
// header allows; std::nullopt when it cannot be opened (`why` says why).
std::optional<Picture> ReadYblFile(const std::filesystem::path& path, std::string* why = nullptr);

}  // namespace adv
