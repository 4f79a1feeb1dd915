// SPDX-License-Identifier: GPL-3.0-or-later
// Running advtool in-process and small file helpers for its tests.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/advtool.h"

namespace adv::authoring::testing {

// Exit status of one advtool run, with everything written to its standard output and error.
struct ToolRun {
  int status = 0;
  std::string out, err;
};

// Runs the tool in-process with "advtool" as argv[0]. The argv pointers point into the by-value
// args, which outlive the call, and output goes to string streams.
inline ToolRun Advtool(std::vector<std::string> args) {
  args.insert(args.begin(), "advtool");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  ToolRun r;
  r.status = RunAdvtool(static_cast<int>(argv.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Whole file as bytes; a file that cannot be opened yields an empty vector.
inline std::vector<uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Creates missing parent directories first. Binary mode writes the content unchanged, replacing
// any old file.
inline void WriteFile(const std::filesystem::path& p, const std::string& content) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << content;
}

// Unlike WriteFile, this creates no directories, so the parent must already exist.
inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace adv::authoring::testing
