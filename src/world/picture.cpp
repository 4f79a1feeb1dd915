// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/picture.h"

#include <algorithm>
#include <istream>

#include "world/world_error.h"

namespace adv {

int StripCount(int width, int height) {
  uint32_t pixels = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
  return static_cast<int>(pixels / kPixelsPerStrip + 1);
}

PictureLayout ComputeLayout(int width, int height, uint64_t file_size) {
  PictureLayout l;
  l.strips = StripCount(width, height);
  l.strip_bytes = file_size < 4 ? 0 : static_cast<uint32_t>((file_size - 4) / l.strips);
  l.strip_step = (width - 1) / l.strips;
  return l;
}

namespace {
std::size_t RowBytes(int w) {
  return (static_cast<std::size_t>(w) + 7) / 8;
}
}  // namespace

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
  if (block.size() < 4) return false;
  int16_t wm1 = static_cast<int16_t>(block[0] | (block[1] << 8));
  int16_t hm1 = static_cast<int16_t>(block[2] | (block[3] << 8));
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
    b.resize(strip_len, 0);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

YblHeader DecodeYblHeader(std::span<const uint8_t> bytes) {
  YblHeader h;
  h.xdim = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
  h.ydim = static_cast<int16_t>(bytes[2] | (bytes[3] << 8));
  return h;
}

std::optional<YblHeader> ReadYblHeader(std::istream& in) {
  uint8_t header[kYblHeaderSize];
  if (!in.read(reinterpret_cast<char*>(header), kYblHeaderSize)) return std::nullopt;
  return DecodeYblHeader(header);
}

Picture DecodeYbl(std::span<const uint8_t> bytes, const std::string& name) {
  if (bytes.size() < kYblHeaderSize) throw WorldError(name + ": shorter than its 4-byte header");
  const YblHeader header = DecodeYblHeader(bytes);
  const int wm1 = header.xdim;
  const int hm1 = header.ydim;
  if (wm1 < 0 || hm1 < 0) {
    throw WorldError(name + ": negative picture size in the header");
  }
  // Real strips take about half a byte a pixel; a header claiming far more
  // pixels than the file could hold is not worth a huge allocation.
  const uint64_t claimed = static_cast<uint64_t>(wm1 + 1) * static_cast<uint64_t>(hm1 + 1);
  if (claimed > 16 * static_cast<uint64_t>(bytes.size())) {
    throw WorldError(name + ": the header's " + std::to_string(wm1 + 1) + "x" +
                     std::to_string(hm1 + 1) + " pixels cannot fit in " +
                     std::to_string(bytes.size()) + " bytes");
  }
  Picture pic;
  pic.width = wm1 + 1;
  pic.height = hm1 + 1;
  pic.pixels.assign(static_cast<std::size_t>(pic.width) * pic.height, 0);
  const PictureLayout l = ComputeLayout(pic.width, pic.height, bytes.size());
  for (int i = 0; i < l.strips; ++i) {
    auto strip = bytes.subspan(4 + static_cast<std::size_t>(i) * l.strip_bytes, l.strip_bytes);
    int bw = 0;
    int bh = 0;
    std::vector<uint8_t> px;
    if (!DecodeImageBlock(strip, bw, bh, px)) {
      throw WorldError(name + ": strip " + std::to_string(i + 1) + " of " +
                       std::to_string(l.strips) + " is shorter than its image block");
    }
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

}  // namespace adv
