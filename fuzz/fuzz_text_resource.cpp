// SPDX-License-Identifier: GPL-3.0-or-later
// text.res: the input is cut into 81-byte records, read back as a text
// resource, and searched for sections: the first record names the header
// looked up. A section without its end may only throw WorldError. The same
// bytes written to a file and scanned from disk (as a text.res too large to
// keep in memory is) must give exactly the same answers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "world/text_resource.h"
#include "world/world_error.h"

namespace {

// What a lookup gave: the lines written, whether found, whether it threw.
struct Answer {
  std::vector<std::string> lines;
  bool found = false;
  bool threw = false;
  bool operator==(const Answer&) const = default;
};

Answer Lookup(const adv::TextResource& txt, const std::string& probe, std::size_t records) {
  Answer a;
  try {
    a.found = txt.ReadText(
        probe, "END_" + adv::FieldName(probe), [&] { a.lines.push_back("<clear>"); },
        [&](const std::string& line) {
          if (line.size() > 80) std::abort();
          a.lines.push_back(line);
        });
  } catch (const adv::WorldError&) {
    a.threw = true;
  }
  if (a.lines.size() > 2 * records + 1) std::abort();
  return a;
}

Answer Intro(const adv::TextResource& txt) {
  Answer a;
  try {
    a.lines = txt.IntroLines();
  } catch (const adv::WorldError&) {
    a.threw = true;
  }
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size - size % adv::kTextRecordSize);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at + adv::kTextRecordSize <= bytes.size(); at += adv::kTextRecordSize) {
    const adv::Str80 rec = adv::DecodeTextRecord(bytes.subspan(at, adv::kTextRecordSize));
    if (rec.length > 80) std::abort();
    lines.push_back(rec.str());
  }
  const std::string header = lines.empty() ? std::string("INTRO") : lines.front();
  const adv::TextResource txt = adv::TextResource::FromLines(lines);

  // Removed when the fuzzer ends; scripts/fuzz.sh removes its whole
  // temporary folder even when it ends on a finding.
  static const adv::testing::TempDir dir("fuzz-text");
  const std::string path = (dir / "text.res").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  const std::optional<adv::TextResource> disk = adv::TextResource::Open(path, 0);
  if (!disk || (!bytes.empty() && disk->in_memory())) std::abort();

  if (!(Intro(txt) == Intro(*disk))) std::abort();
  for (const std::string& probe :
       {header, adv::FieldName(header) + " " + adv::FieldArgument(header),
        std::string("ROOM_DESCR 2")}) {
    if (!(Lookup(txt, probe, lines.size()) == Lookup(*disk, probe, lines.size()))) std::abort();
  }
  return 0;
}
