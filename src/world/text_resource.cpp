// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/text_resource.h"

#include <algorithm>

#include "world/byte_io.h"
#include "world/cp737_case.h"
#include "world/input_file.h"
#include "world/world_error.h"

namespace adv {

// For example, "ROOM 12" gives "ROOM", while "DESCRIPTIONS 3" has its blank at 12 and is cut to
// "DESCRIPTION"; a record starting with a blank gives an empty keyword.
std::string FieldName(std::string_view stri) {
  auto blank = stri.find(' ');
  if (blank == std::string_view::npos) return {};
  return std::string(stri.substr(0, std::min<std::size_t>(blank, 11)));
}

// Only the first blank splits: "ROOM  12" gives " 12" with its leading blank, which ReadText's
// exact comparison does not match to "12".
std::string FieldArgument(std::string_view stri) {
  auto blank = stri.find(' ');
  if (blank == std::string_view::npos) return std::string(stri);
  return std::string(stri.substr(blank + 1));
}

namespace {

std::string PartialRecordError(const std::string& name, uint64_t size) {
  return name + ": " + std::to_string(size) + " bytes is not a whole number of 81-byte records";
}

}  // namespace

std::optional<TextRecords> ReadTextRecords(const std::filesystem::path& path, std::size_t limit,
                                           std::string* why) {
  // Rounds the cap down to whole records so a capped read cannot end mid-record: 1000 becomes 972
  // (12 records), and any limit under 81 becomes 0.
  limit -= limit % kTextRecordSize;
  auto data = ReadFileCapped(path, limit, why);
  if (!data) return std::nullopt;
  // A short tail is refused outright rather than dropped.
  if (data->bytes.size() % kTextRecordSize != 0) {
    throw WorldError(PartialRecordError(path.filename().string(), data->bytes.size()));
  }
  TextRecords out;
  out.over_limit = data->over_limit;
  out.records.reserve(data->bytes.size() / kTextRecordSize);
  // Each record is kept as a whole Str80, bytes past its length included, whereas Open keeps only
  // str().
  for (std::size_t off = 0; off < data->bytes.size(); off += kTextRecordSize) {
    out.records.push_back(
        DecodeTextRecord(std::span<const uint8_t>(data->bytes.data() + off, kTextRecordSize)));
  }
  return out;
}

Str80 DecodeTextRecord(std::span<const uint8_t> bytes) {
  detail::ByteReader in(bytes);
  return in.Str<80>();
}

std::vector<uint8_t> EncodeTextRecord(const Str80& record) {
  detail::ByteWriter out(kTextRecordSize);
  out.Str(record);
  return std::move(out.bytes());
}

void WriteTextRecords(const std::filesystem::path& path, const std::vector<Str80>& records) {
  // Each record takes exactly 81 bytes, so the buffer is sized up front.
  detail::ByteWriter out(records.size() * kTextRecordSize);
  for (const auto& r : records) out.Str(r);
  if (!detail::WriteWholeFile(path, out.bytes())) {
    throw WorldError(path.string() + ": cannot be written");
  }
}

void WriteTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::vector<Str80> records(lines.size());
  // assign cuts each line to 80 bytes, and the bytes of a fresh record start at zero, so unused
  // bytes are written as zeros.
  for (std::size_t i = 0; i < lines.size(); ++i) records[i].assign(lines[i]);
  WriteTextRecords(path, records);
}

std::optional<TextResource> TextResource::Open(const std::filesystem::path& path,
                                               std::size_t memory_limit) {
  const std::string name = path.filename().string();
  std::optional<InputFile> file = InputFile::Open(path);
  if (!file) return std::nullopt;
  // The size check comes before any reading, so a partial record is refused on both the disk path
  // and the memory path.
  if (file->size() % kTextRecordSize != 0) throw WorldError(PartialRecordError(name, file->size()));
  if (file->size() > memory_limit) {
    // Too large to keep: stay open and read it through for every lookup.
    TextResource t;
    t.records_ = file->size() / kTextRecordSize;
    // Held through shared_ptr, so copies of this TextResource share one open file.
    t.file_ = std::make_shared<const InputFile>(std::move(*file));
    t.name_ = name;
    return t;
  }
  // The handle is closed before ReadTextRecords opens the file again by path.
  file.reset();
  auto records = ReadTextRecords(path, memory_limit);
  if (!records) return std::nullopt;
  // With a limit of 0, any file of one record or more takes the disk path on the second try.
  if (records->over_limit) {
    // Grown past the limit since we looked; read it from disk instead.
    return Open(path, 0);
  }
  std::vector<std::string> lines;
  lines.reserve(records->records.size());
  for (const auto& r : records->records) lines.push_back(r.str());
  return FromLines(std::move(lines), name);
}

// The records one after the other, from memory or from disk in chunks.
class TextResource::Cursor {
 public:
  // The cursor keeps a reference, so it must not outlive the TextResource it walks.
  explicit Cursor(const TextResource& t) : t_(t) {}
  bool Next(std::string& line) {
    if (t_.in_memory()) {
      if (at_ >= t_.lines_.size()) return false;
      line = t_.lines_[at_++];
      return true;
    }
    if (at_ >= t_.records_) return false;
    if (chunk_at_ >= chunk_records_) Fill();
    line = DecodeTextRecord(std::span<const uint8_t>(chunk_).subspan(chunk_at_ * kTextRecordSize,
                                                                     kTextRecordSize))
               .str();
    ++chunk_at_;
    ++at_;
    return true;
  }

 private:
  // 800 * 81 = 64800 bytes per chunk.
  static constexpr std::size_t kChunkRecords = 800;  // about 64 KiB
  void Fill() {
    // The last chunk is shorter: 2000 records are read as 800, 800 and 400. Since chunk_at_ and
    // chunk_records_ both start at 0, the first Next fills a chunk before decoding.
    chunk_records_ = static_cast<std::size_t>(std::min<uint64_t>(kChunkRecords, t_.records_ - at_));
    chunk_.resize(chunk_records_ * kTextRecordSize);
    const auto got = t_.file_->ReadAt(at_ * kTextRecordSize, chunk_);
    // The file shrank or failed under us: the lookup cannot go on.
    if (!got || *got != chunk_.size()) throw WorldError(t_.name_ + ": cannot be read");
    chunk_at_ = 0;
  }
  const TextResource& t_;
  uint64_t at_ = 0;
  std::vector<uint8_t> chunk_;
  std::size_t chunk_records_ = 0;
  std::size_t chunk_at_ = 0;
};

TextResource TextResource::FromLines(std::vector<std::string> lines, std::string name) {
  TextResource t;
  t.lines_ = std::move(lines);
  t.name_ = std::move(name);
  return t;
}

bool TextResource::ReadText(std::string_view header, std::string_view footer,
                            const std::function<void()>& on_clear,
                            const std::function<void(const std::string&)>& on_line) const {
  // The header's keyword is taken as given (callers pass capitals); only the
  // file's side is upper-cased.
  const std::string key = FieldName(header);
  const std::string arg = FieldArgument(header);
  bool found = false;
  Cursor records(*this);
  std::string rec;
  // Scanning does not stop at a match: after a footer it goes on from the next record, so every
  // matching section is delivered, with on_clear called once before the lines of each.
  while (records.Next(rec)) {
    if (Cp737UpperString(FieldName(rec)) != key) continue;
    if (FieldArgument(rec) != arg) continue;
    found = true;
    if (on_clear) on_clear();
    std::string line;
    while (true) {
      if (!records.Next(line)) {
        // Running on past the end of the file would never find the end.
        throw WorldError(name_ + ": section '" + std::string(header) + "' has no " +
                         std::string(footer));
      }
      // The footer is compared with the upper-cased line, so it must be passed in capitals; lines
      // reach on_line as stored.
      if (Cp737UpperString(line) == footer) break;
      if (on_line) on_line(line);
    }
  }
  return found;
}

std::vector<std::string> TextResource::IntroLines() const {
  std::vector<std::string> out;
  Cursor records(*this);
  std::string rec;
  while (records.Next(rec)) {
    // The whole record must read INTRO once upper-cased, so "Intro" opens a section but "INTRO 1"
    // does not; the lines of all INTRO sections are joined in file order.
    if (Cp737UpperString(rec) != "INTRO") continue;
    std::string line;
    while (true) {
      if (!records.Next(line)) throw WorldError(name_ + ": section 'INTRO' has no END_INTRO");
      if (Cp737UpperString(line) == "END_INTRO") break;
      out.push_back(line);
    }
  }
  return out;
}

}  // namespace adv
