// SPDX-License-Identifier: GPL-3.0-or-later
// .ybl pictures: decoded whole, painted by READBLOCKGRAPH at a position and
// size limit taken from the input's first bytes (so corners off the screen
// and odd limits are tried too), and a raw image block put on the screen.
// Bad input may only throw WorldError.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "device/graph.h"
#include "device/headless/headless_device.h"
#include "gui/mygraph.h"
#include "support/temp_dir.h"
#include "world/picture.h"
#include "world/world_error.h"

namespace {

int16_t S16(const uint8_t* p) {
  return static_cast<int16_t>(p[0] | (p[1] << 8));
}

const std::string& TempPath() {
  // Removed when the fuzzer ends; scripts/fuzz.sh removes its whole
  // temporary folder even when it ends on a finding.
  static const adv::testing::TempDir dir("fuzz-ybl");
  static const std::string path = (dir / "fuzz.ybl").string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const int x = S16(data) % 800;
  const int y = S16(data + 2) % 600;
  const int maxx = S16(data + 4);
  const int maxy = S16(data + 6);
  const std::span<const uint8_t> file(data + 8, size - 8);

  try {
    const adv::Picture pic = adv::DecodeYbl(file, "fuzz.ybl");
    if (pic.pixels.size() != static_cast<std::size_t>(pic.width) * pic.height) std::abort();
  } catch (const adv::WorldError&) {
  }

  // A fresh device each time: it keeps a record of every picture painted.
  adv::HeadlessDevice dev;
  dev.OpenGraphics();
  std::FILE* f = std::fopen(TempPath().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  try {
    (void)adv::READBLOCKGRAPH(dev, x, y, maxx, maxy, TempPath());
  } catch (const adv::WorldError&) {
  }
  dev.graph().PutImage(x, y, file, adv::NormalPut);
  return 0;
}
