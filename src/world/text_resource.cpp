// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/text_resource.h"

#include "world/byte_io.h"
#include "world/cp737_case.h"
#include "world/world_error.h"

namespace adv {

std::string FieldName(std::string_view stri) {
  auto blank = stri.find(' ');
  if (blank == std::string_view::npos) return {};
  return std::string(stri.substr(0, std::min<std::size_t>(blank, 11)));
}

std::string FieldArgument(std::string_view stri) {
  auto blank = stri.find(' ');
  if (blank == std::string_view::npos) return std::string(stri);
  return std::string(stri.substr(blank + 1));
}

std::optional<std::vector<Str80>> ReadTextRecords(const std::filesystem::path& path) {
  auto data = detail::ReadWholeFile(path);
  if (!data) return std::nullopt;
  if (data->size() % kTextRecordSize != 0) {
    throw WorldError(path.filename().string() + ": " + std::to_string(data->size()) +
                     " bytes is not a whole number of 81-byte records");
  }
  std::vector<Str80> records;
  records.reserve(data->size() / kTextRecordSize);
  for (std::size_t off = 0; off < data->size(); off += kTextRecordSize) {
    records.push_back(
        DecodeTextRecord(std::span<const uint8_t>(data->data() + off, kTextRecordSize)));
  }
  return records;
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
  detail::ByteWriter out(records.size() * kTextRecordSize);
  for (const auto& r : records) out.Str(r);
  if (!detail::WriteWholeFile(path, out.bytes())) {
    throw WorldError(path.string() + ": cannot be written");
  }
}

void WriteTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::vector<Str80> records(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) records[i].assign(lines[i]);
  WriteTextRecords(path, records);
}

std::optional<TextResource> TextResource::Open(const std::filesystem::path& path) {
  auto records = ReadTextRecords(path);
  if (!records) return std::nullopt;
  std::vector<std::string> lines;
  lines.reserve(records->size());
  for (const auto& r : *records) lines.push_back(r.str());
  return FromLines(std::move(lines), path.filename().string());
}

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
  std::size_t i = 0;
  while (i < lines_.size()) {
    const std::string& rec = lines_[i++];
    if (Cp737UpperString(FieldName(rec)) != key) continue;
    if (FieldArgument(rec) != arg) continue;
    found = true;
    if (on_clear) on_clear();
    while (true) {
      if (i >= lines_.size()) {
        // Running on past the end of the file would never find the end.
        throw WorldError(name_ + ": section '" + std::string(header) + "' has no " +
                         std::string(footer));
      }
      const std::string& line = lines_[i++];
      if (Cp737UpperString(line) == footer) break;
      if (on_line) on_line(line);
    }
  }
  return found;
}

std::vector<std::string> TextResource::IntroLines() const {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < lines_.size()) {
    if (Cp737UpperString(lines_[i++]) != "INTRO") continue;
    while (true) {
      if (i >= lines_.size()) throw WorldError(name_ + ": section 'INTRO' has no END_INTRO");
      const std::string& line = lines_[i++];
      if (Cp737UpperString(line) == "END_INTRO") break;
      out.push_back(line);
    }
  }
  return out;
}

}  // namespace adv
