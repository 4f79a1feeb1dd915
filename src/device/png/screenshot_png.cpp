// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots as compressed PNG files through libpng; kept apart from the
// device core so that a build without libpng (the browser) brings its own.
#include <png.h>

#include <cstdio>

#include "device/device.h"

namespace adv {

bool Device::SaveScreenshot(const std::string& path, std::string* error) const {
  const std::vector<uint32_t> rgb = ComposeRgb();
  std::vector<uint8_t> bytes(rgb.size() * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    bytes[i * 3] = static_cast<uint8_t>(rgb[i] >> 16);
    bytes[i * 3 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
    bytes[i * 3 + 2] = static_cast<uint8_t>(rgb[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), kScreenWidth * 3, nullptr) ==
      0) {
    if (error) *error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace adv
