// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests need of the X server beyond xdotool:
//
//   sdl_xtool close WINDOW          asks the window to close, as a window
//                                   manager's close button does
//   sdl_xtool capture WINDOW FILE   writes what the window shows as a PNG
//   sdl_xtool watch WINDOW L T R B RRGGBB MS
//                                   waits (at most MS ms) until every pixel of
//                                   the rectangle shows that colour, however
//                                   briefly; exit status 1 when it never does
//
// WINDOW is a decimal window id (as `xdotool search` prints it).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

uint32_t Rgb(const XImage* img, int x, int y) {
  const unsigned long p = XGetPixel(const_cast<XImage*>(img), x, y);
  auto part = [&](unsigned long mask) {
    return static_cast<uint32_t>((p & mask) >> __builtin_ctzl(mask)) & 0xFF;
  };
  return (part(img->red_mask) << 16) | (part(img->green_mask) << 8) | part(img->blue_mask);
}

int Close(Display* dpy, Window win) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(dpy, win, False, NoEventMask, &ev)) return 1;
  XSync(dpy, False);
  return 0;
}

int Capture(Display* dpy, Window win, const char* path) {
  XWindowAttributes attr;
  if (!XGetWindowAttributes(dpy, win, &attr)) return 1;
  XImage* img = XGetImage(dpy, win, 0, 0, static_cast<unsigned>(attr.width),
                          static_cast<unsigned>(attr.height), AllPlanes, ZPixmap);
  if (!img) return 1;
  std::vector<uint8_t> rgb(static_cast<std::size_t>(attr.width) * attr.height * 3);
  for (int y = 0; y < attr.height; ++y) {
    for (int x = 0; x < attr.width; ++x) {
      const uint32_t c = Rgb(img, x, y);
      uint8_t* out = &rgb[(static_cast<std::size_t>(y) * attr.width + x) * 3];
      out[0] = static_cast<uint8_t>(c >> 16);
      out[1] = static_cast<uint8_t>(c >> 8);
      out[2] = static_cast<uint8_t>(c);
    }
  }
  XDestroyImage(img);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(attr.width);
  image.height = static_cast<png_uint_32>(attr.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path, 0, rgb.data(), attr.width * 3, nullptr) ? 0 : 1;
}

int Watch(Display* dpy, Window win, char** args) {
  const int l = std::atoi(args[0]), t = std::atoi(args[1]);
  const int r = std::atoi(args[2]), b = std::atoi(args[3]);
  const uint32_t want = static_cast<uint32_t>(std::strtoul(args[4], nullptr, 16));
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(args[5]));
  if (r < l || b < t) return 2;
  while (std::chrono::steady_clock::now() < deadline) {
    XImage* img = XGetImage(dpy, win, l, t, static_cast<unsigned>(r - l + 1),
                            static_cast<unsigned>(b - t + 1), AllPlanes, ZPixmap);
    if (!img) return 2;
    bool all = true;
    for (int y = 0; y <= b - t && all; ++y)
      for (int x = 0; x <= r - l && all; ++x) all = Rgb(img, x, y) == want;
    XDestroyImage(img);
    if (all) return 0;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: sdl_xtool close WINDOW | capture WINDOW FILE |"
                 " watch WINDOW L T R B RRGGBB MS\n";
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::cerr << "sdl_xtool: no display\n";
    return 2;
  }
  const Window win = static_cast<Window>(std::strtoul(argv[2], nullptr, 10));
  const std::string command = argv[1];
  int status = 2;
  if (command == "close") {
    status = Close(dpy, win);
  } else if (command == "watch" && argc == 9) {
    status = Watch(dpy, win, argv + 3);
  } else if (command == "capture" && argc == 4) {
    status = Capture(dpy, win, argv[3]);
  } else {
    std::cerr << "sdl_xtool: bad command\n";
  }
  XCloseDisplay(dpy);
  return status;
}
