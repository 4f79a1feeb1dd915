// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/headless/replay.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>

#include "device/cp737.h"
#include "device/headless/headless_device.h"
#include "device/headless/replay_script.h"

namespace adv {

namespace {

// Thrown from the device to cut the program short once the run has failed.
struct ReplayStopped {};

bool Visible(const OpenListInfo& list, std::size_t index) {
  const long long row = static_cast<long long>(index) - (list.start - 1);
  return row >= 0 && row < list.rows && row < static_cast<long long>(list.row_rects.size());
}

std::optional<std::size_t> FindEntry(const OpenListInfo* list, const std::string& text) {
  if (!list) return std::nullopt;
  for (std::size_t i = 0; i < list->entries.size(); ++i) {
    if (list->entries[i] == text) return i;
  }
  return std::nullopt;
}

std::string Point(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

// Feeds the script to the device and checks its expectations.
class ReplayDriver : public HeadlessDevice::InputSource {
 public:
  ReplayDriver(ReplayScriptReader& reader, std::string script_name,
               std::filesystem::path screenshots_dir)
      : reader_(reader),
        script_name_(std::move(script_name)),
        screenshots_dir_(std::move(screenshots_dir)) {}

  void OnWait(HeadlessDevice& dev) override {
    if (choose_ == ChoosePhase::kHolding) {
      // The list asks for input while the arrow is held (the pointer is not
      // scrolling it): let go, and pick the row at the next request.
      ReleaseChooseArrow(dev);
      return;
    }
    Advance(dev, /*asking=*/true);
  }

  void OnPoll(HeadlessDevice& dev) override {
    if (choose_ == ChoosePhase::kHolding) {
      const ReplayStep& step = *Head();
      const OpenListInfo* list = dev.open_list();
      const std::optional<std::size_t> index = FindEntry(list, step.text);
      // Let go once the entry shows, or when scrolling gets nowhere.
      if (!index || Visible(*list, *index) || dev.NowMs() > hold_deadline_ms_) {
        ReleaseChooseArrow(dev);
      }
      return;
    }
    if (choose_ == ChoosePhase::kIdle) Advance(dev, /*asking=*/false);
  }

  // The program has ended: the remaining steps are checked against the end.
  void Finish(HeadlessDevice& dev, int exit_code) {
    while (const ReplayStep* head = Head()) {
      const ReplayStep& step = *head;
      if (step.kind == StepKind::kExpectExit) {
        if (step.exit_code && *step.exit_code != exit_code) {
          Record(dev, step,
                 "expected exit code " + std::to_string(*step.exit_code) +
                     ", the program ended with " + std::to_string(exit_code));
          return;
        }
      } else if (step.IsInput()) {
        Record(dev, step,
               "input step left over after the program ended: " + QuoteForMessage(step.source, 80));
        return;
      } else if (step.kind != StepKind::kWait) {
        if (!CheckOrNote(dev, step)) return;
      }
      Pop();
    }
  }

  bool failed() const { return !error_.empty(); }
  // The script turned out malformed during the run (it changed since it was checked).
  bool malformed() const { return malformed_; }
  const std::string& error() const { return error_; }

 private:
  enum class ChoosePhase { kIdle, kHolding, kReleased };

  // Hands over due steps. Asking: the program waits, so time may jump to the
  // next due step and one input step is handed over. Polling: only steps
  // behind a wait that has run out are due.
  void Advance(HeadlessDevice& dev, bool asking) {
    bool due = asking;
    while (const ReplayStep* head = Head()) {
      const ReplayStep& step = *head;
      if (step.kind == StepKind::kWait) {
        const uint64_t due_ms = last_hand_ms_ + step.wait_ms;
        if (dev.NowMs() < due_ms) {
          if (!asking) return;
          dev.AdvanceClockTo(due_ms);
        }
        last_hand_ms_ = due_ms;
        due = true;
        Pop();
        continue;
      }
      if (!due) return;
      if (step.kind == StepKind::kExpectExit) {
        if (asking) Fail(dev, step, "expected the program to end, but it waits for input");
        return;
      }
      if (!step.IsInput()) {
        if (!CheckOrNote(dev, step)) throw ReplayStopped{};
        Pop();
        continue;
      }
      Hand(dev, step);
      return;
    }
    if (malformed_) throw ReplayStopped{};
    if (asking) throw InputExhausted{};
  }

  void Hand(HeadlessDevice& dev, const ReplayStep& step) {
    if (choose_ == ChoosePhase::kIdle) {
      dev.AddEvent("> " + step.source);
      // Expectations look only at what is drawn after this step.
      dev.ForgetDrawnTexts();
      dev.ForgetSpoken();
      last_hand_ms_ = dev.NowMs();
    }
    switch (step.kind) {
      case StepKind::kKeys:
        for (const KeyStroke& k : step.keys) dev.QueueKey(k);
        break;
      case StepKind::kWheel:
        dev.QueueWheel(step.wheel_steps);
        break;
      case StepKind::kMove:
        dev.MovePointer(step.x, step.y);
        break;
      case StepKind::kClick:
        Click(dev, kLeftButton, step.x, step.y);
        break;
      case StepKind::kRightClick:
        Click(dev, kRightButton, step.x, step.y);
        break;
      case StepKind::kPress:
        dev.MovePointer(step.x, step.y);
        dev.SetButton(kLeftButton, true);
        break;
      case StepKind::kRelease:
        dev.SetButton(kLeftButton, false);
        break;
      case StepKind::kChoose:
        if (!Choose(dev, step)) return;  // still scrolling: the step stays at the head
        break;
      default:
        break;
    }
    Pop();
  }

  static void Click(HeadlessDevice& dev, int button, int x, int y) {
    dev.MovePointer(x, y);
    dev.SetButton(button, true);
    dev.SetButton(button, false);
  }

  // Clicks the entry's row when it shows; otherwise holds the arrow towards
  // it. True when the step is done.
  bool Choose(HeadlessDevice& dev, const ReplayStep& step) {
    const OpenListInfo* list = dev.open_list();
    const std::optional<std::size_t> index = FindEntry(list, step.text);
    if (!index) {
      Fail(dev, step,
           choose_ == ChoosePhase::kIdle
               ? "no open list has the entry: " + QuoteForMessage(Cp737ToUtf8(step.text), 80)
               : "the open list did not scroll to the entry: " +
                     QuoteForMessage(Cp737ToUtf8(step.text), 80));
    }
    if (Visible(*list, *index)) {
      const ScreenRect& row = list->row_rects[static_cast<std::size_t>(
          static_cast<long long>(*index) - (list->start - 1))];
      dev.AddEvent("choose: click " + Point(row.CentreX(), row.CentreY()));
      Click(dev, kLeftButton, row.CentreX(), row.CentreY());
      choose_ = ChoosePhase::kIdle;
      return true;
    }
    if (choose_ == ChoosePhase::kReleased) {
      Fail(dev, step,
           "the open list did not scroll to the entry: " +
               QuoteForMessage(Cp737ToUtf8(step.text), 80));
    }
    const bool down = static_cast<long long>(*index) >= list->start - 1;
    const ScreenRect& arrow = down ? list->down_arrow : list->up_arrow;
    dev.AddEvent(std::string("choose: hold the ") + (down ? "down" : "up") + " arrow at " +
                 Point(arrow.CentreX(), arrow.CentreY()));
    dev.MovePointer(arrow.CentreX(), arrow.CentreY());
    dev.SetButton(kLeftButton, true);
    choose_ = ChoosePhase::kHolding;
    // Generous: one entry per second of virtual time.
    hold_deadline_ms_ = dev.NowMs() + 1000 * (list->entries.size() + 2);
    return false;
  }

  void ReleaseChooseArrow(HeadlessDevice& dev) {
    dev.AddEvent("choose: release");
    dev.SetButton(kLeftButton, false);
    choose_ = ChoosePhase::kReleased;
  }

  // Checks an expectation or takes a screenshot; false (with the error
  // recorded) when it fails.
  bool CheckOrNote(HeadlessDevice& dev, const ReplayStep& step) {
    if (step.kind == StepKind::kScreenshot) {
      std::error_code ec;
      std::filesystem::create_directories(screenshots_dir_, ec);
      const std::filesystem::path path = screenshots_dir_ / step.file;
      std::string why;
      if (!dev.SaveScreenshot(path.string(), &why)) {
        Record(dev, step, "screenshot failed: " + why);
        return false;
      }
      dev.AddEvent("screenshot " + step.file);
      return true;
    }
    if (step.kind == StepKind::kExpectSpeak || step.kind == StepKind::kExpectNotSpeak) {
      bool heard = false;
      const auto& spoken = dev.spoken();
      for (std::size_t i = 0; i < spoken.size() && !heard; ++i) {
        heard = spoken[i].find(step.text) != std::string::npos;
      }
      if (step.kind == StepKind::kExpectSpeak && !heard) {
        Record(dev, step, "expected text not spoken: " + Cp737ToUtf8(step.text));
        return false;
      }
      if (step.kind == StepKind::kExpectNotSpeak && heard) {
        Record(dev, step, "unexpected text spoken: " + Cp737ToUtf8(step.text));
        return false;
      }
      return true;
    }
    if (step.kind != StepKind::kExpect && step.kind != StepKind::kExpectNot) return true;
    bool seen = false;
    const auto& drawn = dev.drawn_texts();
    for (std::size_t i = 0; i < drawn.size() && !seen; ++i) {
      seen = drawn[i].text.find(step.text) != std::string::npos;
    }
    if (step.kind == StepKind::kExpect && !seen) {
      Record(dev, step, "expected text not drawn: " + QuoteForMessage(Cp737ToUtf8(step.text), 80));
      return false;
    }
    if (step.kind == StepKind::kExpectNot && seen) {
      Record(dev, step, "unexpected text drawn: " + QuoteForMessage(Cp737ToUtf8(step.text), 80));
      return false;
    }
    return true;
  }

  void Record(HeadlessDevice& dev, const ReplayStep& step, const std::string& message) {
    error_ = Utf8ForMessage(script_name_) + ":" + std::to_string(step.line) + ": " + message;
    dev.AddEvent("failed: " + error_);
  }

  [[noreturn]] void Fail(HeadlessDevice& dev, const ReplayStep& step, const std::string& message) {
    Record(dev, step, message);
    throw ReplayStopped{};
  }

  // The step at the head of the script, read when first needed; nullptr at
  // the end.
  const ReplayStep* Head() {
    if (!head_ && !ended_) {
      head_ = reader_.Next();
      if (!head_) {
        ended_ = true;
        if (const std::optional<ScriptError>& e = reader_.error()) {
          malformed_ = true;
          error_ = Utf8ForMessage(script_name_) + ":" + std::to_string(e->line) + ": " + e->message;
        }
      }
    }
    return head_ ? &*head_ : nullptr;
  }
  void Pop() { head_.reset(); }

  ReplayScriptReader& reader_;
  std::optional<ReplayStep> head_;
  bool ended_ = false;
  bool malformed_ = false;
  std::string script_name_;
  std::filesystem::path screenshots_dir_;
  uint64_t last_hand_ms_ = 0;
  ChoosePhase choose_ = ChoosePhase::kIdle;
  uint64_t hold_deadline_ms_ = 0;
  std::string error_;
};

}  // namespace

ReplayResult RunReplay(std::string_view script, const ReplayOptions& options,
                       const ReplayProgram& program, std::string_view script_name) {
  std::istringstream in{std::string(script)};
  return RunReplay(in, options, program, script_name);
}

ReplayResult RunReplay(std::istream& script, const ReplayOptions& options,
                       const ReplayProgram& program, std::string_view script_name) {
  ReplayResult result;
  const std::string name(script_name);
  // Every line is checked before anything runs; the run then reads the
  // steps again as it needs them.
  ReplayScriptReader reader(script, ScriptPlaces{options.named_buttons, options.look_area});
  while (reader.Next()) {
  }
  if (const std::optional<ScriptError>& e = reader.error()) {
    result.status = 2;
    result.error = Utf8ForMessage(name) + ":" + std::to_string(e->line) + ": " + e->message;
    return result;
  }
  if (!reader.Rewind()) {
    result.status = 2;
    result.error = Utf8ForMessage(name) + ": cannot read the script a second time";
    return result;
  }

  HeadlessDevice dev;
  // The transcript goes to its file line by line as it happens; it is kept
  // in memory only when the caller asks for it.
  std::ofstream transcript_file;
  if (options.transcript_path) {
    transcript_file.open(*options.transcript_path, std::ios::binary | std::ios::trunc);
  }
  dev.SetEventSink([&](const std::string& line) {
    if (options.transcript_path) transcript_file << line << '\n';
    if (options.keep_transcript) result.transcript += line + '\n';
  });
  if (options.speak) dev.EnableSpeech();
  ReplayDriver driver(reader, name, options.screenshots_dir.value_or(std::filesystem::path(".")));
  dev.SetInputSource(&driver);

  std::optional<int> exit_code;
  std::string message;
  bool stopped = false;
  try {
    program(dev);
    exit_code = 0;
  } catch (const ProgramExit& e) {
    exit_code = e.code;
    message = e.message;
  } catch (const InputExhausted&) {
    result.waiting_for_input = true;
  } catch (const ReplayStopped&) {
    stopped = true;
  } catch (const std::exception& e) {
    exit_code = 1;
    message = e.what();
  } catch (...) {
    exit_code = 1;
    message = "unknown error";
  }
  dev.FinishTone();
  dev.SetInputSource(nullptr);

  if (exit_code) {
    result.exit_code = exit_code;
    if (!message.empty()) {
      result.stdout_text = ProgramMessageText(message) + "\n";
      dev.AddEvent("stdout " + ProgramMessageText(message));
    }
    dev.AddEvent("exit " + std::to_string(*exit_code));
    driver.Finish(dev, *exit_code);
  } else if (result.waiting_for_input) {
    dev.AddEvent("waiting for input");
  } else if (stopped) {
    dev.AddEvent("stopped");
  }
  if (driver.failed()) {
    result.status = driver.malformed() ? 2 : 3;
    result.error = driver.error();
  }

  dev.SetEventSink(nullptr);
  if (options.transcript_path) {
    transcript_file.flush();
    if (!transcript_file && result.status == 0) {
      result.status = 3;
      result.error = "cannot write the transcript " + options.transcript_path->string();
    }
  }
  return result;
}

}  // namespace adv
