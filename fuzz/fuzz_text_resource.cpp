// SPDX-License-Identifier: GPL-3.0-or-later
// text.res: the input is cut into 81-byte records, read back as a text
// resource, and searched for sections: the first record names the header
// looked up. A section without its end may only throw WorldError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "world/text_resource.h"
#include "world/world_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at + adv::kTextRecordSize <= size; at += adv::kTextRecordSize) {
    const adv::Str80 rec = adv::DecodeTextRecord(bytes.subspan(at, adv::kTextRecordSize));
    if (rec.length > 80) std::abort();
    lines.push_back(rec.str());
  }
  const std::string header = lines.empty() ? std::string("INTRO") : lines.front();
  const adv::TextResource txt = adv::TextResource::FromLines(lines);
  try {
    (void)txt.IntroLines();
  } catch (const adv::WorldError&) {
  }
  for (const std::string& probe :
       {header, adv::FieldName(header) + " " + adv::FieldArgument(header),
        std::string("ROOM_DESCR 2")}) {
    std::size_t count = 0;
    try {
      txt.ReadText(
          probe, "END_" + adv::FieldName(probe), [] {},
          [&](const std::string& line) {
            if (line.size() > 80) std::abort();
            ++count;
          });
    } catch (const adv::WorldError&) {
    }
    if (count > lines.size()) std::abort();
  }
  return 0;
}
