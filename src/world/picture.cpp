// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/picture.h"

#include <algorithm>
#include <istream>

#include "world/world_error.h"

namespace adv {

// One strip more than whole multiples of kPixelsPerStrip, even on an exact multiple: 640x480 is
// 307200 div 130968 = 2, so 3 strips. The product is taken unsigned so large sizes do not overflow
// int.
int StripCount(int width, int height) {
  uint32_t pixels = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
  return static_cast<int>(pixels / kPixelsPerStrip + 1);
}

PictureLayout ComputeLayout(int width, int height, uint64_t file_size) {
  PictureLayout l;
  l.strips = StripCount(width, height);
  // A file shorter than its header gets L = 0. For 640x480 in 100004 bytes: 100000 div 3 = 33333
  // bytes a strip, and the step is 639 div 3 = 213.
  l.strip_bytes = file_size < 4 ? 0 : static_cast<uint32_t>((file_size - 4) / l.strips);
  l.strip_step = (width - 1) / l.strips;
  return l;
}

namespace {
std::size_t RowBytes(int w) {
  return (static_cast<std::size_t>(w) + 7) / 8;
}
}  // namespace

// Each row holds four planes of rb bytes, plane 3 first, with the leftmost pixel in the top bit: a
// width of 10 gives rb = 2 and 8 bytes a row. Pixels beyond `pixels` count as 0, and bits above 3
// of a colour are dropped.
std::vector<uint8_t> EncodeImageBlock(int w, int h, std::span<const uint8_t> pixels) {
  const std::size_t rb = RowBytes(w);
  std::vector<uint8_t> out(4 + static_cast<std::size_t>(h) * 4 * rb, 0);
  out[0] = static_cast<uint8_t>((w - 1) & 0xff);
  out[1] = static_cast<uint8_t>(((w - 1) >> 8) & 0xff);
  out[2] = static_cast<uint8_t>((h - 1) & 0xff);
  out[3] = static_cast<uint8_t>(((h - 1) >> 8) & 0xff);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = out.data() + 4 + static_cast<std::size_t>(y) * 4 * rb;
    for (int x = 0; x < w; ++x) {
      std::size_t idx = static_cast<std::size_t>(y) * w + x;
      uint8_t c = idx < pixels.size() ? pixels[idx] : 0;
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      for (int plane = 3; plane >= 0; --plane) {
        if (c & (1 << plane)) row[(3 - plane) * rb + x / 8] |= bit;
      }
    }
  }
  return out;
}

bool DecodeImageBlock(std::span<const uint8_t> block, int& w, int& h,
                      std::vector<uint8_t>& pixels) {
  // Outputs are written only after every check passes, so on false w, h and pixels keep their old
  // values; bytes past the block are ignored.
  if (block.size() < 4) return false;
  int16_t wm1 = static_cast<int16_t>(block[0] | (block[1] << 8));
  int16_t hm1 = static_cast<int16_t>(block[2] | (block[3] << 8));
  // The sizes are read as signed 16-bit, so 0xFFFF and up (W-1 of -1 or less) is refused here.
  if (wm1 < 0 || hm1 < 0) return false;
  int bw = wm1 + 1;
  int bh = hm1 + 1;
  const std::size_t rb = RowBytes(bw);
  if (block.size() < 4 + static_cast<std::size_t>(bh) * 4 * rb) return false;
  w = bw;
  h = bh;
  pixels.assign(static_cast<std::size_t>(bw) * bh, 0);
  for (int y = 0; y < bh; ++y) {
    const uint8_t* row = block.data() + 4 + static_cast<std::size_t>(y) * 4 * rb;
    for (int x = 0; x < bw; ++x) {
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      uint8_t c = 0;
      for (int plane = 3; plane >= 0; --plane) {
        if (row[(3 - plane) * rb + x / 8] & bit) c |= static_cast<uint8_t>(1 << plane);
      }
      pixels[static_cast<std::size_t>(y) * bw + x] = c;
    }
  }
  return true;
}

std::vector<uint8_t> EncodeYbl(const Picture& pic) {
  // Strips start step apart and the last one runs to the right edge: 640 wide in 3 strips gives
  // widths 213, 213 and 214.
  const int n = StripCount(pic.width, pic.height);
  const int step = (pic.width - 1) / n;
  std::vector<std::vector<uint8_t>> blocks;
  std::size_t strip_len = 0;
  for (int i = 0; i < n; ++i) {
    int x0 = step * i;
    int x1 = (i == n - 1) ? pic.width : step * (i + 1);
    int bw = x1 - x0;
    std::vector<uint8_t> band(static_cast<std::size_t>(bw) * pic.height);
    for (int y = 0; y < pic.height; ++y) {
      for (int x = 0; x < bw; ++x) {
        std::size_t src = static_cast<std::size_t>(y) * pic.width + x0 + x;
        band[static_cast<std::size_t>(y) * bw + x] = src < pic.pixels.size() ? pic.pixels[src] : 0;
      }
    }
    blocks.push_back(EncodeImageBlock(bw, pic.height, band));
    strip_len = std::max(strip_len, blocks.back().size());
  }
  std::vector<uint8_t> out;
  out.reserve(4 + strip_len * n);
  out.push_back(static_cast<uint8_t>((pic.width - 1) & 0xff));
  out.push_back(static_cast<uint8_t>(((pic.width - 1) >> 8) & 0xff));
  out.push_back(static_cast<uint8_t>((pic.height - 1) & 0xff));
  out.push_back(static_cast<uint8_t>(((pic.height - 1) >> 8) & 0xff));
  for (auto& b : blocks) {
    // Padding every block to the longest one makes the file 4 + n*L bytes, so ComputeLayout gets
    // the same L back from the file size.
    b.resize(strip_len, 0);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

YblHeader DecodeYblHeader(std::span<const uint8_t> bytes) {
  YblHeader h;
  // The casts through int16_t sign-extend, so negative sizes survive for RefuseNegative to catch;
  // nothing here checks the length of `bytes`.
  h.xdim = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
  h.ydim = static_cast<int16_t>(bytes[2] | (bytes[3] << 8));
  return h;
}

std::optional<YblHeader> ReadYblHeader(std::istream& in) {
  uint8_t header[kYblHeaderSize];
  if (!in.read(reinterpret_cast<char*>(header), kYblHeaderSize)) return std::nullopt;
  return DecodeYblHeader(header);
}

PictureLayout CheckedLayout(const YblHeader& header, uint64_t file_size, const std::string& name) {
  // Call only after RefuseNegative; the header holds sizes minus one.
  const PictureLayout layout = ComputeLayout(header.xdim + 1, header.ydim + 1, file_size);
  // A strip is one image block, which never exceeds 65535 bytes; longer
  // strips mean a malformed file, not a reason to allocate without bound.
  if (layout.strip_bytes > kMaxStripBytes) {
    throw WorldError(name + ": strips longer than 65535 bytes");
  }
  return layout;
}

void CheckStrip(std::span<const uint8_t> bytes, int strip, int strips, const std::string& name) {
  bool whole = bytes.size() >= 4;
  if (whole) {
    // Read unsigned, so 0xFFFF means 65536 here; the 64-bit product keeps the needed length from
    // overflowing. An empty span always fails, which callers use to report any strip that will not
    // decode.
    const uint32_t bw = static_cast<uint32_t>(bytes[0] | (bytes[1] << 8)) + 1;
    const uint32_t bh = static_cast<uint32_t>(bytes[2] | (bytes[3] << 8)) + 1;
    whole = 4 + uint64_t{bh} * 4 * ((bw + 7) / 8) <= bytes.size();
  }
  if (!whole) {
    throw WorldError(name + ": strip " + std::to_string(strip) + " of " + std::to_string(strips) +
                     " is shorter than its image block");
  }
}

std::optional<YblFile> YblFile::Open(const std::filesystem::path& path, std::string* why) {
  std::optional<InputFile> file = InputFile::Open(path, why);
  if (!file) return std::nullopt;
  const std::string name = path.filename().string();
  uint8_t bytes[kYblHeaderSize];
  const auto got = file->ReadAt(0, bytes);
  // A read error gets the same message as a short file; only a failed open returns std::nullopt.
  if (!got || *got < kYblHeaderSize) throw WorldError(name + ": shorter than its 4-byte header");
  return YblFile(std::move(*file), DecodeYblHeader(bytes), name);
}

std::optional<YblHeader> ReadYblFileHeader(const std::filesystem::path& path) {
  // A WorldError from Open is not caught and reaches the caller.
  const std::optional<YblFile> file = YblFile::Open(path);
  if (!file) return std::nullopt;
  return file->header();
}

void YblFile::ReadStrip(const PictureLayout& layout, int i, std::vector<uint8_t>& strip) const {
  strip.resize(layout.strip_bytes);
  // Strip i lies at 4 + (i-1)*L. A short read shrinks the buffer, and a read error empties it, so
  // CheckStrip judges only the bytes actually there and throws.
  const auto got =
      file_.ReadAt(kYblHeaderSize + static_cast<uint64_t>(i - 1) * layout.strip_bytes, strip);
  if (!got || *got < strip.size()) strip.resize(got ? *got : 0);
  CheckStrip(strip, i, layout.strips, name_);
}

namespace {

// Decodes a picture whose strips come from `strip_of(i, buffer)`.
template <typename StripOf>
Picture DecodeStrips(const YblHeader& header, const PictureLayout& l, uint64_t file_size,
                     const std::string& name, StripOf strip_of) {
  const int wm1 = header.xdim;
  const int hm1 = header.ydim;
  // Real strips take about half a byte a pixel; a header claiming far more
  // pixels than the file could hold is not worth a huge allocation.
  const uint64_t claimed = static_cast<uint64_t>(wm1 + 1) * static_cast<uint64_t>(hm1 + 1);
  // Sixteen pixels a byte is the allowance: 640x480 needs a file of at least 19200 bytes.
  if (claimed > 16 * file_size) {
    throw WorldError(name + ": the header's " + std::to_string(wm1 + 1) + "x" +
                     std::to_string(hm1 + 1) + " pixels cannot fit in " +
                     std::to_string(file_size) + " bytes");
  }
  Picture pic;
  pic.width = wm1 + 1;
  pic.height = hm1 + 1;
  pic.pixels.assign(static_cast<std::size_t>(pic.width) * pic.height, 0);
  std::vector<uint8_t> buffer;
  for (int i = 0; i < l.strips; ++i) {
    // strip_of gets the 1-based strip number and may fill `buffer`; the span it returns is used up
    // before the next call.
    const std::span<const uint8_t> strip = strip_of(i + 1, buffer);
    int bw = 0;
    int bh = 0;
    std::vector<uint8_t> px;
    // This also catches a block whose own header is negative, which CheckStrip reads as a large
    // unsigned size.
    if (!DecodeImageBlock(strip, bw, bh, px)) CheckStrip({}, i + 1, l.strips, name);
    // A strip is placed like the player places it; parts outside the
    // picture's own size are not part of the picture.
    const int x0 = l.strip_step * i;
    for (int y = 0; y < std::min(bh, pic.height); ++y) {
      for (int x = 0; x < bw && x0 + x < pic.width; ++x) {
        pic.pixels[static_cast<std::size_t>(y) * pic.width + x0 + x] =
            px[static_cast<std::size_t>(y) * bw + x];
      }
    }
  }
  return pic;
}

void RefuseNegative(const YblHeader& header, const std::string& name) {
  // Must run before CheckedLayout and DecodeStrips, which add one to each size and would otherwise
  // work with zero or negative dimensions.
  if (header.xdim < 0 || header.ydim < 0) {
    throw WorldError(name + ": negative picture size in the header");
  }
}

}  // namespace

Picture DecodeYbl(std::span<const uint8_t> bytes, const std::string& name) {
  if (bytes.size() < kYblHeaderSize) throw WorldError(name + ": shorter than its 4-byte header");
  const YblHeader header = DecodeYblHeader(bytes);
  RefuseNegative(header, name);
  const PictureLayout l = CheckedLayout(header, bytes.size(), name);
  return DecodeStrips(header, l, bytes.size(), name, [&](int i, std::vector<uint8_t>&) {
    // The subspan stays inside `bytes`: L = (size-4) div n, so n*L never passes size-4. The buffer
    // argument is unused, since the strips are views into `bytes`.
    auto strip = bytes.subspan(4 + static_cast<std::size_t>(i - 1) * l.strip_bytes, l.strip_bytes);
    CheckStrip(strip, i, l.strips, name);
    return strip;
  });
}

std::optional<Picture> ReadYblFile(const std::filesystem::path& path, std::string* why) {
  std::optional<YblFile> file = YblFile::Open(path, why);
  if (!file) return std::nullopt;
  RefuseNegative(file->header(), file->name());
  const PictureLayout l = file->Layout();
  return DecodeStrips(file->header(), l, file->size(), file->name(),
                      [&](int i, std::vector<uint8_t>& buffer) {
                        // One buffer is reused for every strip, so only one strip is held in
                        // memory at a time.
                        file->ReadStrip(l, i, buffer);
                        return std::span<const uint8_t>(buffer);
                      });
}

}  // namespace adv
