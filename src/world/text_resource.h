// SPDX-License-Identifier: GPL-3.0-or-later
// text.res: 81-byte records (length byte + 80 characters) holding keyed
// sections: a header "KEYWORD ARGUMENT", text lines, and "END_KEYWORD".
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/input_file.h"
#include "world/records.h"

namespace adv {

inline constexpr std::size_t kTextRecordSize = 81;

// Keyword of a record: the text before the first blank, cut to 11
// characters; empty when there is no blank. Not upper-cased.
std::string FieldName(std::string_view stri);
// Argument: everything after the first blank, untrimmed; the whole text
// when there is no blank.
std::string FieldArgument(std::string_view stri);

// Up to this size text.res is kept in memory; a larger one stays open and
// is scanned from disk for every lookup.
inline constexpr std::size_t kTextInMemoryLimit = std::size_t{64} << 20;

class TextResource {
 public:
  // Opens the file; std::nullopt when it cannot be opened (see InputFile). A
  // length that is not a whole number of records throws WorldError.
  static std::optional<TextResource> Open(const std::filesystem::path& path,
                                          std::size_t memory_limit = kTextInMemoryLimit);
  static TextResource FromLines(std::vector<std::string> lines, std::string name = "text.res");

  // The lines when the file is kept in memory; empty when it is scanned
  // from disk.
  const std::vector<std::string>& lines() const { return lines_; }
  bool in_memory() const { return file_ == nullptr; }
  const std::string& name() const { return name_; }

  // Calls `on_clear` and then `on_line` for each line of every section whose
  // header matches `header` (keyword compared upper-cased and cut to 11,
  // argument exactly), in file order. Returns whether one was found. A
  // matching section without its end record throws WorldError naming the
  // file and the header.
  bool ReadText(std::string_view header, std::string_view footer,
                const std::function<void()>& on_clear,
                const std::function<void(const std::string&)>& on_line) const;
  // The lines of every INTRO section (records "INTRO" ... "END_INTRO",
  // compared upper-cased), in file order. Missing END_INTRO throws WorldError.
  std::vector<std::string> IntroLines() const;

 private:
  class Cursor;
  std::vector<std::string> lines_;
  std::shared_ptr<const InputFile> file_;  // set when scanned from disk
  uint64_t records_ = 0;                   // records in the file on disk
  std::string name_;
};

// Writes lines as 81-byte records (each cut to 80).
void WriteTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The records exactly as stored, bytes past each length included (tools
// that must give a file back byte for byte), at most `limit` bytes of them
// (`over_limit` tells when there were more). std::nullopt when the file
// cannot be opened (`why` says why); a partial record throws WorldError.
struct TextRecords {
  std::vector<Str80> records;
  bool over_limit = false;
};
std::optional<TextRecords> ReadTextRecords(const std::filesystem::path& path,
                                           std::size_t limit = kTextInMemoryLimit,
                                           std::string* why = nullptr);
// One 81-byte record (a length byte above 80 is cut to 80), and back.
Str80 DecodeTextRecord(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodeTextRecord(const Str80& record);
// Throws WorldError when the file cannot be written.
void WriteTextRecords(const std::filesystem::path& path, const std::vector<Str80>& records);

}  // namespace adv
