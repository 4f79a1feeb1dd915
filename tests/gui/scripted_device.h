// SPDX-License-Identifier: GPL-3.0-or-later
// A device for toolkit tests: input comes from a script of steps, one step
// each time the code under test waits (WaitForEvent or a blocking key read),
// and time is a virtual clock advanced only by Delay.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"

namespace adv::testing {

// The code under test waited for input after the script had run out.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("waited for input after the script ended") {}
};

class ScriptedDevice : public Device {
 public:
  using Step = std::function<void(ScriptedDevice&)>;

  ScriptedDevice() { graph().GraphDefaults(); }

  // Queues a step delivered at the next wait.
  void Then(Step step) { script_.push_back(std::move(step)); }
  std::size_t steps_left() const { return script_.size(); }

  // Input that is ready at once.
  void Key(uint8_t code) { PushKey(code); }
  void Stroke(const KeyStroke& stroke) { PushKey(stroke); }
  void Keys(std::initializer_list<uint8_t> codes) {
    for (uint8_t c : codes) PushKey(c);
  }
  void Move(int x, int y) { SetMousePosition(x, y); }
  void Down(int button = kLeftButton) { PushMouseButton(button, true); }
  void Up(int button = kLeftButton) { PushMouseButton(button, false); }
  void Click(int x, int y, int button = kLeftButton) {
    Move(x, y);
    Down(button);
    Up(button);
  }

  bool OpenGraphics() override { return true; }
  void Delay(uint32_t delay_ms) override {
    now_ms_ += delay_ms;
    delays.push_back(delay_ms);
    if (on_delay) on_delay(*this, delay_ms);
  }
  uint64_t NowMs() const override { return now_ms_; }
  void Sound(uint16_t hz) override { sound_log.push_back(static_cast<int>(hz)); }
  void NoSound() override { sound_log.push_back(0); }
  void WaitForEvent() override {
    ++waits;
    RunStep();
  }
  void NotePicture(std::string_view filename) override { pictures.emplace_back(filename); }
  bool MouseReset() override {
    Device::MouseReset();
    return mouse_present;
  }

  std::vector<uint32_t> delays;
  std::vector<std::string> pictures;  // picture files painted
  std::vector<int> sound_log;         // hz of each Sound, 0 for each NoSound
  int waits = 0;
  bool mouse_present = true;
  std::function<void(ScriptedDevice&, uint32_t)> on_delay;

 protected:
  void Pump(bool block) override {
    if (block) RunStep();
  }

 private:
  void RunStep() {
    if (script_.empty()) throw ScriptEnded();
    Step step = std::move(script_.front());
    script_.pop_front();
    step(*this);
  }

  std::deque<Step> script_;
  uint64_t now_ms_ = 0;
};

}  // namespace adv::testing
