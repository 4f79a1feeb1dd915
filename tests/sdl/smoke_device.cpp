// SPDX-License-Identifier: GPL-3.0-or-later
// A tiny program on the window device, for the Xvfb smoke test: it draws a
// known screen, shows a small cursor, and writes every key and click it
// receives to standard output until Escape. A left press turns the red
// square green, so a screenshot shows that the click arrived; the key s
// plays a 440 Hz tone for 300 ms.
//
//   sdl_smoke [RECORD_FILE]
#include <iostream>

#include "device/sdl/sdl_device.h"

int main(int argc, char** argv) {
  adv::SdlOptions options;
  options.fullscreen = false;
  if (argc > 1) options.record_path = argv[1];
  options.named_buttons["square"] = {100, 100, 199, 199};
  options.look_area = {300, 100, 599, 399};
  std::unique_ptr<adv::Device> dev = adv::CreateSdlDevice(options);
  if (!dev) {
    std::cout << "VGA 640X480 required." << std::endl;
    return 1;
  }
  try {
    if (!dev->OpenGraphics()) return 1;
    adv::Graph& g = dev->graph();
    g.SetFillStyle(adv::SolidFill, adv::kBlue);
    g.Bar(0, 0, 639, 479);
    g.SetFillStyle(adv::SolidFill, adv::kRed);
    g.Bar(100, 100, 199, 199);
    g.SetFillStyle(adv::SolidFill, adv::kYellow);
    g.Bar(600, 440, 639, 479);
    // A 4x4 white block with its hot spot at the top left corner.
    adv::CursorShape cursor;
    cursor.screen_mask.fill(0xFFFF);
    for (int row = 0; row < 4; ++row) {
      cursor.screen_mask[row] = 0x0FFF;
      cursor.cursor_mask[row] = 0xF000;
    }
    dev->MouseReset();
    dev->SetCursorShape(cursor);
    dev->MouseShow();
    std::cout << "ready" << std::endl;
    for (;;) {
      bool any = false;
      while (dev->KeyPressed()) {
        any = true;
        const int code = dev->ReadKey();
        std::cout << "key " << code << std::endl;
        if (code == 's') {
          dev->Sound(440);
          dev->Delay(300);
          dev->NoSound();
          std::cout << "tone" << std::endl;
        }
        if (code == 27) {
          dev->CloseGraphics();
          return 0;
        }
      }
      for (int button : {adv::kLeftButton, adv::kRightButton}) {
        const int x = dev->MouseX(), y = dev->MouseY();
        if (dev->MousePressCount(button) > 0) {
          any = true;
          std::cout << "press " << button << " " << x << " " << y << std::endl;
          if (button == adv::kLeftButton) {
            g.SetFillStyle(adv::SolidFill, adv::kGreen);
            g.Bar(100, 100, 199, 199);
          }
        }
        if (dev->MouseReleaseCount(button) > 0) {
          any = true;
          std::cout << "release " << button << " " << x << " " << y << std::endl;
        }
      }
      if (!any) dev->WaitForEvent();
    }
  } catch (const adv::ProgramExit& e) {
    dev->CloseGraphics();
    std::cout << "exit " << e.code << std::endl;
    return e.code;
  }
}
