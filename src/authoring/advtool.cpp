// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/advtool.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "authoring/checker.h"
#include "authoring/image_io.h"
#include "authoring/map.h"
#include "authoring/solve_command.h"
#include "authoring/source.h"
#include "device/cp737.h"
#include "world/byte_io.h"
#include "world/save_temps.h"
#include "world/world_error.h"

namespace adv::authoring {

namespace {

namespace fs = std::filesystem;

// Written to err when no arguments are given or the command is unknown, and to out, followed by
// every entry of kHelp, for --help, -h or help.
const char* kUsage =
    "usage: advtool COMMAND ...\n"
    "\n"
    "  build SRC_DIR OUT_DIR          compile a world source into game files\n"
    "  unpack GAME_DIR SRC_DIR        turn game files back into a world source\n"
    "  check GAME_DIR|SRC_DIR         list what the player would trip over\n"
    "  map GAME_DIR|SRC_DIR -o FILE   draw the rooms and exits (.dot, .svg, .png)\n"
    "  solve GAME_DIR|SRC_DIR         find the shortest win, as a replay script\n"
    "  picture to-ybl IN OUT.ybl      convert a PNG or SVG picture\n"
    "  picture to-png IN.ybl OUT.png  convert a game picture to PNG\n"
    "\n"
    "\n"
    "advtool --help shows this and every command's help; advtool COMMAND --help\n"
    "shows one; advtool --version shows the version. How to write a world:\n"
    "docs/authoring.md, and man 1 advtool.\n";

// RunAdvtool looks the command up here to tell known commands from unknown ones, so a command
// needs an entry to be run at all. A std::map iterates in key order, so the full help page lists
// build, check, map, picture, solve, unpack in that order; solve's text comes from kSolveHelp.
const std::map<std::string, std::string> kHelp = {
    {"build",
     "usage: advtool build SRC_DIR OUT_DIR\n"
     "\n"
     "Compiles the world source in SRC_DIR (world.toml, text.txt, pictures/*.png|svg)\n"
     "into room.res, object.res, creature.res, text.res and one .ybl per picture in\n"
     "OUT_DIR (created when missing). Text is converted from UTF-8 to code page 737;\n"
     "pictures are mapped to the 16 colours with the dithering world.toml asks for.\n"
     "Errors are printed as file:line: message and nothing is written.\n"},
    {"unpack",
     "usage: advtool unpack GAME_DIR SRC_DIR\n"
     "\n"
     "Writes the world in GAME_DIR as a source in SRC_DIR: world.toml, text.txt\n"
     "(UTF-8), pictures/*.png, and text_raw.toml when text.res holds bytes a text\n"
     "line cannot carry. Building SRC_DIR gives back the same .res files byte for\n"
     "byte and pictures that draw the same pixels.\n"},
    {"check",
     "usage: advtool check GAME_DIR|SRC_DIR\n"
     "\n"
     "Reads game files, or a world source (a folder with world.toml), and lists\n"
     "everything the player would trip over or silently mishandle, one finding a\n"
     "line: file:line: error|warning: message. It then plays the world within\n"
     "5000 states, as advtool solve does, and reports no way to win (an error when\n"
     "every state was searched), dead ends with the shortest way into them, and\n"
     "rooms, objects and points never reached; the last line says whether that\n"
     "search was exhaustive. Exit status 1 when an error was found.\n"},
    {"solve", kSolveHelp},
    {"map",
     "usage: advtool map GAME_DIR|SRC_DIR -o FILE\n"
     "\n"
     "Writes the rooms and their exits as a Graphviz graph. FILE ending in .svg or\n"
     ".png is drawn with Graphviz's dot (Debian package graphviz); any other name\n"
     "gets the .dot text. Special events are dashed red arrows; the start room has\n"
     "a thick frame, room 50 is green, game-ending rooms pink, dark rooms grey, and\n"
     "locked containers and creatures are listed in their rooms. The search of\n"
     "advtool check marks rooms where every state it reached can no longer win:\n"
     "a dashed red frame for dead ends, a dotted orange one where every way on ends\n"
     "in a death. The exits 9 to 12 are labelled with a source's exit_names.\n"},
    {"picture",
     "usage: advtool picture to-ybl IN.png|IN.svg OUT.ybl [--dither MODE]\n"
     "                              [--width W] [--height H]\n"
     "       advtool picture to-png IN.ybl OUT.png\n"
     "\n"
     "to-ybl maps the picture to the 16 colours (MODE: none, ordered,\n"
     "floyd-steinberg; default none) and cuts it into strips as the player reads\n"
     "them. An SVG is rasterised by rsvg-convert (Debian package librsvg2-bin),\n"
     "at W x H pixels when given. to-png writes a 16-colour palette PNG.\n"},
};

// A --help or -h anywhere among a command's arguments wins over running it: "advtool build src
// --help" only prints build's help and returns 0.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

// Writes warnings and errors alike to err; the result is the exit status, 1 only when at least one
// finding is an error, so warnings alone do not fail a command.
int PrintFindings(const Diagnostics& diag, std::ostream& err) {
  for (const auto& f : diag.findings()) err << Diagnostics::Format(f) << "\n";
  return diag.HasErrors() ? 1 : 0;
}

// A folder IsSourceDir accepts is read as a world source; any other folder is read as game files.
WorldData LoadAny(const fs::path& dir, Diagnostics& diag, bool with_pictures) {
  if (IsSourceDir(dir)) return LoadSourceDir(dir, diag, with_pictures);
  return LoadGameDir(dir, diag, with_pictures);
}

// The error_code overload keeps a path that cannot be inspected from throwing; it is reported as
// "no such folder" and the command returns 1.
bool CheckDir(const fs::path& dir, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    err << Utf8ForMessage(dir.string()) << ": no such folder\n";
    return false;
  }
  return true;
}

// Exactly two arguments, source and output. Any error among the load's findings returns 1 before
// WriteGameDir runs, so a bad source writes nothing; warnings are printed and the build goes on.
int Build(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (a.size() != 2) {
    err << kHelp.at("build");
    return 1;
  }
  if (!IsSourceDir(a[0])) {
    err << a[0] << ": no world.toml here: not a world source\n";
    return 1;
  }
  Diagnostics diag;
  WorldData w = LoadSourceDir(a[0], diag, true);
  if (PrintFindings(diag, err) != 0) return 1;
  try {
    WriteGameDir(w, a[1]);
  } catch (const WorldError& e) {
    err << e.what() << "\n";
    return 1;
  }
  // Plural with a bare "s": 1 gives "1 room", 3 gives "3 rooms", 0 gives "0 pictures".
  auto count = [](std::size_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  out << "built " << count(w.rooms.size(), "room") << ", " << count(w.nouns.size(), "object")
      << ", " << count(w.creatures.size(), "creature") << ", " << count(w.text.size(), "text line")
      << " and " << count(w.pictures.size(), "picture") << " into " << a[1] << "\n";
  return 0;
}

// Reads game files only. Findings are printed but do not stop the source from being written; after
// a successful write their status is returned, so an unpacked folder can still end with status 1.
int Unpack(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (a.size() != 2) {
    err << kHelp.at("unpack");
    return 1;
  }
  if (!CheckDir(a[0], err)) return 1;
  Diagnostics diag;
  WorldData w = LoadGameDir(a[0], diag, true);
  int status = PrintFindings(diag, err);
  std::string error;
  if (!WriteSourceDir(w, a[1], &error)) {
    err << error << "\n";
    return 1;
  }
  out << "unpacked into " << a[1] << "\n";
  return status;
}

// Unlike the other commands, check writes its findings to out, followed by one summary line.
int Check(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (a.size() != 1) {
    err << kHelp.at("check");
    return 1;
  }
  if (!CheckDir(a[0], err)) return 1;
  Diagnostics diag;
  WorldData w = LoadAny(a[0], diag, true);
  CheckWorld(w, diag);
  for (const fs::path& temp : FindSaveTemps(a[0])) {
    diag.Warning({temp.filename().string(), 0},
                 "left behind by a save that was cut short; the player removes it when it "
                 "starts once it is ten minutes old, and it may be deleted");
  }
  // Playing a world the player would refuse proves nothing.
  const std::string search =
      diag.HasErrors() ? "no search: fix the errors first" : SearchFindings(a[0], w, diag);
  // Summary such as "1 error, 2 warnings; " followed by the search's last line; the exit status is
  // 1 when the error count is above 0.
  int errors = 0, warnings = 0;
  for (const auto& f : diag.findings()) {
    out << Diagnostics::Format(f) << "\n";
    if (f.severity == Severity::kError) ++errors;
    if (f.severity == Severity::kWarning) ++warnings;
  }
  out << errors << " error" << (errors == 1 ? "" : "s") << ", " << warnings << " warning"
      << (warnings == 1 ? "" : "s") << "; " << search << "\n";
  return errors > 0 ? 1 : 0;
}

// "-o" takes the argument after it; the first other argument is the folder, and a second one
// clears the folder so the help is printed. "map w -o m.svg" gives folder w and file m.svg; an
// "-o" with nothing after it is taken as the folder.
int Map(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  std::string dir, file;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == "-o" && i + 1 < a.size()) {
      file = a[++i];
    } else if (dir.empty()) {
      dir = a[i];
    } else {
      dir.clear();
      break;
    }
  }
  if (dir.empty() || file.empty()) {
    err << kHelp.at("map");
    return 1;
  }
  if (!CheckDir(dir, err)) return 1;
  Diagnostics diag;
  // The graph itself comes from a load without pictures; errors there are printed and end the
  // command with 1.
  WorldData w = LoadAny(dir, diag, false);
  if (diag.HasErrors()) return PrintFindings(diag, err);
  // Rooms with no win ahead, from the search check makes; only a world the
  // player accepts is played.
  Diagnostics checked;
  // A second load, with pictures, goes through CheckWorld only to decide whether the search runs.
  // Its findings are not printed; with errors the map is still written, with empty RoomFates and
  // so no dead-end frames.
  WorldData playable = LoadAny(dir, checked, true);
  CheckWorld(playable, checked);
  const std::string dot =
      WorldToDot(w, checked.HasErrors() ? RoomFates{} : SearchRoomFates(dir, playable));
  // The comparison is case-sensitive: only ".svg" and ".png" go through dot, so "m.SVG" receives
  // the plain dot text.
  std::string ext = fs::path(file).extension().string();
  if (ext != ".svg" && ext != ".png") {
    std::ofstream f(file, std::ios::binary);
    f << dot;
    // Closing before testing the stream lets a failed final flush show up as a write error.
    f.close();
    if (!f) {
      err << file << ": cannot be written\n";
      return 1;
    }
    out << "wrote " << file << "\n";
    return 0;
  }
  // The dot text for an SVG or PNG goes to FILE.dot beside the output and is left there; both
  // error messages point the user to it.
  fs::path tmp = fs::path(file).string() + ".dot";
  {
    std::ofstream f(tmp, std::ios::binary);
    f << dot;
    if (!f) {
      err << tmp.string() << ": cannot be written\n";
      return 1;
    }
  }
  // -T takes the extension without its dot: "m.png" runs dot -Tpng -o m.png m.png.dot. Status 127
  // is read as dot not being installed.
  int status = RunProgram({"dot", "-T" + ext.substr(1), "-o", file, tmp.string()});
  if (status == 127) {
    err << file << ": Graphviz's dot is not installed (Debian package graphviz); the graph is in "
        << tmp.string() << "\n";
    return 1;
  }
  if (status != 0) {
    err << file << ": dot failed; the graph is in " << tmp.string() << "\n";
    return 1;
  }
  out << "wrote " << file << " (and " << tmp.string() << ")\n";
  return 0;
}

// Subcommand, input and output first; to-png accepts nothing more, to-ybl reads its options from
// the fourth argument on.
int Picture(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (a.size() < 3 || (a[0] != "to-ybl" && a[0] != "to-png")) {
    err << kHelp.at("picture");
    return 1;
  }
  const std::string& in = a[1];
  const std::string& dest = a[2];
  if (a[0] == "to-png") {
    if (a.size() != 3) {
      err << kHelp.at("picture");
      return 1;
    }
    try {
      std::string why;
      // A picture that cannot be read gives its reason in why; a WorldError from reading or
      // writing also ends in one line and status 1.
      const std::optional<adv::Picture> pic = ReadYblFile(in, &why);
      if (!pic) {
        err << in << ": cannot be read (" << why << ")\n";
        return 1;
      }
      std::string error;
      if (!WritePicturePng(dest, *pic, &error)) {
        err << error << "\n";
        return 1;
      }
    } catch (const WorldError& e) {
      err << e.what() << "\n";
      return 1;
    }
    out << "wrote " << dest << "\n";
    return 0;
  }
  Dither dither = Dither::kNone;
  int width = 0, height = 0;
  for (std::size_t i = 3; i < a.size(); ++i) {
    // Consumes the next argument when there is one; a flag at the end gets an empty string, which
    // for --width and --height fails stoi and leads to the range message.
    auto value = [&]() -> std::string { return i + 1 < a.size() ? a[++i] : std::string(); };
    if (a[i] == "--dither") {
      auto d = ParseDither(value());
      if (!d) {
        err << "--dither takes none, ordered or floyd-steinberg\n";
        return 1;
      }
      dither = *d;
    } else if (a[i] == "--width" || a[i] == "--height") {
      bool is_width = a[i] == "--width";
      std::string v = value();
      int n = 0;
      // stoi reads leading digits only, so "12px" gives 12; text with no number, or a number
      // outside int, throws and becomes 0, which the range test rejects.
      try {
        n = std::stoi(v);
      } catch (...) {
        n = 0;
      }
      if (n < 1 || n > 32768) {
        err << a[i] << " takes a number of pixels from 1 to 32768\n";
        return 1;
      }
      (is_width ? width : height) = n;
    } else {
      err << kHelp.at("picture");
      return 1;
    }
  }
  std::string error;
  // Width and height stay 0 when not given; the help says an SVG is rasterised at W x H only when
  // they are given.
  auto img = ReadImage(in, &error, width, height);
  if (!img) {
    err << error << "\n";
    return 1;
  }
  // The same 32768 limit also applies to the size the image actually has, for example a PNG read
  // at its own size.
  if (img->width > 32768 || img->height > 32768) {
    err << in << ": at most 32768 pixels wide and high\n";
    return 1;
  }
  // The picture is mapped to the 16 colours with the chosen dithering, encoded, and written as one
  // whole file.
  auto bytes = EncodeYbl(Quantize(*img, dither));
  if (!detail::WriteWholeFile(dest, bytes)) {
    err << dest << ": cannot be written\n";
    return 1;
  }
  out << "wrote " << dest << " (" << img->width << "x" << img->height << ")\n";
  return 0;
}

}  // namespace

// argv[0] is dropped, and the command word is removed from args so each handler sees only its own
// arguments.
int RunAdvtool(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    err << kUsage;
    return 1;
  }
  const std::string cmd = args[0];
  args.erase(args.begin());
  // "help" counts only as the command word; after a command, only --help and -h are recognised.
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    out << kUsage;
    // Every command's own help too, so one page describes every option.
    for (const auto& [name, text] : kHelp) out << "\n" << text;
    return 0;
  }
  auto help = kHelp.find(cmd);
  if (help == kHelp.end()) {
    // An unknown command gets one line naming it, a blank line and the usage, with status 1.
    err << "advtool: unknown command '" << Utf8ForMessage(cmd) << "'\n\n" << kUsage;
    return 1;
  }
  if (WantsHelp(args)) {
    out << help->second;
    return 0;
  }
  // Only the five commands named here are dispatched explicitly; any other command that passed the
  // kHelp lookup runs Picture.
  try {
    if (cmd == "build") return Build(args, out, err);
    if (cmd == "unpack") return Unpack(args, out, err);
    if (cmd == "check") return Check(args, out, err);
    if (cmd == "map") return Map(args, out, err);
    if (cmd == "solve") return SolveCommand(args, out, err);
    return Picture(args, out, err);
  } catch (const std::exception& e) {
    // Anything unforeseen still ends in one line and status 1.
    err << "advtool " << Utf8ForMessage(cmd) << ": " << Utf8ForMessage(e.what()) << "\n";
    return 1;
  }
}

}  // namespace adv::authoring
