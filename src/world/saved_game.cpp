// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/saved_game.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "world/byte_io.h"
#include "world/input_file.h"
#include "world/save_temps.h"

namespace adv {

// Layout: eight words (16 bytes), 198 room Booleans, 100 noun locations as words (200), three runs
// of 100 noun Booleans (300) and 100 creature locations as words (200), 914 bytes in all;
// DecodeSave reads in the same order.
std::vector<uint8_t> EncodeSave(const SaveRecType& rec) {
  detail::ByteWriter out(kSaveRecordSize);
  out.U16(rec.smylocation);
  out.U16(rec.sscore);
  out.U16(rec.sweight);
  out.U16(rec.ssize);
  out.U16(rec.sroomvisitcount);
  out.U16(rec.sturnsinroom);
  out.U16(rec.sfightturns);
  out.U16(rec.stotturns);
  for (bool v : rec.sroomvisited) out.Bool(v);
  for (uint16_t v : rec.snounloc) out.U16(v);
  for (bool v : rec.son) out.Bool(v);
  for (bool v : rec.sclosed) out.Bool(v);
  for (bool v : rec.slocked) out.Bool(v);
  for (uint16_t v : rec.screatloc) out.U16(v);
  return std::move(out.bytes());
}

std::optional<SaveRecType> DecodeSave(std::span<const uint8_t> bytes) {
  // This single size check covers every read below; bytes past 914 are ignored.
  if (bytes.size() < kSaveRecordSize) return std::nullopt;
  detail::ByteReader in(bytes);
  SaveRecType rec;
  rec.smylocation = in.U16();
  rec.sscore = in.U16();
  rec.sweight = in.U16();
  rec.ssize = in.U16();
  rec.sroomvisitcount = in.U16();
  rec.sturnsinroom = in.U16();
  rec.sfightturns = in.U16();
  rec.stotturns = in.U16();
  for (bool& v : rec.sroomvisited) v = in.Bool();
  for (uint16_t& v : rec.snounloc) v = in.U16();
  for (bool& v : rec.son) v = in.Bool();
  for (bool& v : rec.sclosed) v = in.Bool();
  for (bool& v : rec.slocked) v = in.Bool();
  for (uint16_t& v : rec.screatloc) v = in.U16();
  return rec;
}

bool WriteSaveFile(const std::filesystem::path& path, const SaveRecType& rec, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = path.filename().string() + ": " + what;
    return false;
  };
  // Write a fresh file beside the target and rename it over the target only
  // once it is complete, so an earlier save survives any failure.
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  // mkstemp needs a writable, NUL-terminated name ending in six X's, which it replaces; the
  // ".save-" prefix lets FindSaveTemps find a temp left when a save is cut short.
  std::string tmpl = (dir / (std::string(kSaveTempPrefix) + "XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return fail(std::strerror(errno));
  const std::string tmp(name.data());
  const auto bytes = EncodeSave(rec);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried; a zero return counts as failure, since looping
    // on it might never finish.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // errno is copied first because close and unlink may change it.
      int e = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(w < 0 ? std::strerror(e) : "short write");
    }
    done += static_cast<std::size_t>(w);
  }
  // mkstemp makes the file private; a save is an ordinary file.
  (void)::fchmod(fd, 0644);
  // The data is flushed to disk before the rename, so the renamed file already holds the whole
  // record.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return fail(std::strerror(e));
  }
  // rename replaces the old save in one step, which needs the temp on the same file system, hence
  // its place in the target's folder.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return fail(std::strerror(e));
  }
  return true;
}

std::optional<SaveRecType> ReadSaveFile(const std::filesystem::path& path) {
  // Only the first record counts; whatever follows it is never read.
  auto data = ReadFileCapped(path, kSaveRecordSize);
  if (!data) return std::nullopt;
  // A file shorter than 914 bytes gets this far and becomes std::nullopt through DecodeSave's size
  // check.
  return DecodeSave(data->bytes);
}

}  // namespace adv
