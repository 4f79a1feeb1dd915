// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh folder under the system's temporary folder that is removed with
// everything in it when the object goes out of scope, so a test cleans up
// even when its assertions fail.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace adv::testing {

class TempDir {
 public:
  // "advrun-test-<name>-XXXXXX": unique, so runs side by side never meet.
  explicit TempDir(const std::string& name) {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / ("advrun-test-" + name + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder " + tmpl);
    }
    path_ = tmpl;
  }
  TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TempDir& operator=(TempDir&& other) noexcept {
    if (this != &other) {
      Remove();
      path_ = std::exchange(other.path_, {});
    }
    return *this;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() { Remove(); }

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  const char* c_str() const { return path_.c_str(); }
  // Only a named folder converts: a temporary one would be gone before use.
  operator const std::filesystem::path&() const& { return path_; }
  operator const std::filesystem::path&() const&& = delete;
  friend std::filesystem::path operator/(const TempDir& dir, const std::filesystem::path& p) {
    return dir.path_ / p;
  }

 private:
  void Remove() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path path_;
};

// A fresh, empty folder that is removed when the returned object goes.
inline TempDir FreshDir(const std::string& name) {
  return TempDir(name);
}

}  // namespace adv::testing
