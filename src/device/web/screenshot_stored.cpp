// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots in the browser build, which has no libpng: a valid PNG whose
// image data is zlib "stored" (uncompressed) blocks. Larger than a
// compressed one, but the browser saves its own screenshots from the canvas;
// this one serves replays run in the page.
#include <array>
#include <cstdio>
#include <fstream>

#include "device/device.h"

namespace adv {

namespace {

// This is the reflected CRC-32 with polynomial 0xedb88320 that PNG chunks use; the table is built
// once, on the first call. The complement on entry and exit lets a previous result be passed as
// `crc` to continue over more data.
uint32_t Crc32(const uint8_t* data, std::size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// PNG stores lengths, sizes and checksums big-endian, most significant byte first.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The chunk CRC covers the four type bytes and the data but not the length, so those two are
// joined before checksumming.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutU32(out, Crc32(typed.data(), typed.size()));
}

}  // namespace

bool Device::SaveScreenshot(const std::string& path, std::string* error) const {
  // Each pixel is read as red in bits 16-23, green in 8-15 and blue in 0-7.
  const std::vector<uint32_t> rgb = ComposeRgb();
  // Rows of filter byte 0 then RGB.
  std::vector<uint8_t> raw;
  // There are 480 rows of 1 filter byte plus 640 × 3 colour bytes, 922080 bytes in all.
  raw.reserve(static_cast<std::size_t>(kScreenHeight) * (kScreenWidth * 3 + 1));
  for (int y = 0; y < kScreenHeight; ++y) {
    raw.push_back(0);
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t c = rgb[static_cast<std::size_t>(y) * kScreenWidth + x];
      raw.push_back(static_cast<uint8_t>(c >> 16));
      raw.push_back(static_cast<uint8_t>(c >> 8));
      raw.push_back(static_cast<uint8_t>(c));
    }
  }
  // The header byte pair 0x78 0x01 means deflate with a 32K window and is a multiple of 31, as the
  // zlib header check requires.
  std::vector<uint8_t> zlib = {0x78, 0x01};
  // Adler-32 of the uncompressed bytes, modulo 65521, closes the zlib stream big-endian after the
  // blocks.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes, so 922080 bytes take 14 full blocks and a last one
  // of 4590. Each block starts with the BFINAL bit (type 00), then LEN and its complement NLEN,
  // little-endian.
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    zlib.push_back(last ? 1 : 0);
    zlib.push_back(static_cast<uint8_t>(n));
    zlib.push_back(static_cast<uint8_t>(n >> 8));
    zlib.push_back(static_cast<uint8_t>(~n));
    zlib.push_back(static_cast<uint8_t>(~n >> 8));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
  PutU32(zlib, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, kScreenWidth);
  PutU32(header, kScreenHeight);
  // Bit depth 8, colour type 2 (truecolour), and compression, filter and interlace methods all 0.
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", {});
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  // Checking after close catches a failed open, write or flush; a partly written file is removed.
  if (!out) {
    if (error) *error = "cannot write " + path;
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace adv
