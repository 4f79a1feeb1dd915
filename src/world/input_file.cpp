// SPDX-License-Identifier: GPL-3.0-or-later
// Regular files only, opened without blocking, read with pread.
#include "world/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace adv {

std::optional<InputFile> InputFile::Open(const std::filesystem::path& path, std::string* why) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
  // writer before we could even look at what the file is.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return InputFile(fd, static_cast<uint64_t>(st.st_size));
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::size_t> InputFile::ReadAt(uint64_t offset, std::span<uint8_t> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got =
        ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::optional<CappedBytes> ReadFileCapped(const std::filesystem::path& path, std::size_t limit,
                                          std::string* why) {
  std::optional<InputFile> file = InputFile::Open(path, why);
  if (!file) return std::nullopt;
  CappedBytes out;
  // The size at opening only sizes the buffer; the read itself decides, so a
  // file that grows meanwhile still stops at the cap.
  out.bytes.resize(static_cast<std::size_t>(std::min<uint64_t>(file->size(), limit)) + 1);
  const std::optional<std::size_t> got = file->ReadAt(0, out.bytes);
  if (!got) {
    if (why) *why = std::strerror(errno);
    return std::nullopt;
  }
  std::size_t have = *got;
  if (have == out.bytes.size() && have <= limit) {
    // Grown since it was opened: read on, up to one byte past the cap.
    out.bytes.resize(limit + 1);
    const std::optional<std::size_t> rest =
        file->ReadAt(have, std::span<uint8_t>(out.bytes).subspan(have));
    if (!rest) return std::nullopt;
    have += *rest;
  }
  out.over_limit = have > limit;
  out.bytes.resize(std::min(have, limit));
  return out;
}

}  // namespace adv
