// SPDX-License-Identifier: GPL-3.0-or-later
// Opening world files and saved games for reading, and reading them with a
// cap. Only a regular file (or a link to one) opens: a FIFO would wait for a
// writer forever and a device such as /dev/zero never ends, so both count as
// files that cannot be opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace adv {

class InputFile {
 public:
  // std::nullopt when the file is missing, is no regular file or the open is
  // refused; `why` (when given) then says which, in a few words.
  static std::optional<InputFile> Open(const std::filesystem::path& path,
                                       std::string* why = nullptr);
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // The size when the file was opened.
  uint64_t size() const { return size_; }
  // Reads up to `out.size()` bytes at `offset`; the count read (short only
  // at the end of the file), or std::nullopt on a read error.
  std::optional<std::size_t> ReadAt(uint64_t offset, std::span<uint8_t> out) const;

 private:
  explicit InputFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
  int fd_ = -1;
  uint64_t size_ = 0;
};

// At most `limit` bytes from the start of a file.
struct CappedBytes {
  std::vector<uint8_t> bytes;
  bool over_limit = false;  // the file holds more than `limit` bytes
};
// std::nullopt when the file cannot be opened (see InputFile) or read.
std::optional<CappedBytes> ReadFileCapped(const std::filesystem::path& path, std::size_t limit,
                                          std::string* why = nullptr);

}  // namespace adv
