// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the two stroked fonts of the player (Small and Triplex) from the
// Hershey font files and writes them as a C++ source of constant tables.
//
// Usage: fontgen <hershey-dir> <output.cpp>
//
// Every font covers the 256 codes of code page 737: Latin from the Roman sets,
// Greek from the Greek sets (accents and diaeresis added here), signs from the
// mathematical set, and the box-drawing characters drawn as strokes across the
// whole character cell so that neighbours join. Codes 0..31 draw nothing and
// have no width.
//
// Coordinates are kept in font units, a quarter of a Hershey unit, so that
// the compressed and composed glyphs lose nothing to rounding. The output has
// x measured from the glyph's left edge and y from the top of the cell.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kQ = 4;  // font units per Hershey unit

struct Pt {
  int x = 0, y = 0;
};
using Stroke = std::vector<Pt>;

struct Glyph {
  int left = 0, right = 0;  // advance = right - left
  std::vector<Stroke> strokes;
};

using HersheySet = std::vector<Glyph>;  // index = character code - 32

// One glyph record: 5-character id, 3-character vertex count, then the
// vertices as character pairs offset from 'R'; the first pair holds the left
// and right bounds and " R" lifts the pen. Records may wrap across lines.
HersheySet LoadJhf(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<std::string> records;
  std::string line, rec;
  auto complete = [](const std::string& r) {
    if (r.size() < 8) return false;
    const int n = std::atoi(r.substr(5, 3).c_str());
    return static_cast<int>(r.size()) >= 8 + 2 * n;
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (rec.empty() && line.find_first_not_of(' ') == std::string::npos) continue;
    rec += line;
    if (complete(rec)) {
      records.push_back(rec);
      rec.clear();
    }
  }
  if (!rec.empty()) throw std::runtime_error("truncated glyph in " + path);
  HersheySet set;
  for (const std::string& r : records) {
    const int n = std::atoi(r.substr(5, 3).c_str());
    Glyph g;
    g.left = (r[8] - 'R') * kQ;
    g.right = (r[9] - 'R') * kQ;
    Stroke cur;
    for (int i = 1; i < n; ++i) {
      const char a = r[8 + 2 * i], b = r[9 + 2 * i];
      if (a == ' ' && b == 'R') {
        if (!cur.empty()) g.strokes.push_back(cur);
        cur.clear();
        continue;
      }
      cur.push_back({(a - 'R') * kQ, (b - 'R') * kQ});
    }
    if (!cur.empty()) g.strokes.push_back(cur);
    set.push_back(g);
  }
  if (set.size() < 96) throw std::runtime_error("too few glyphs in " + path);
  return set;
}

const Glyph& At(const HersheySet& s, char c) {
  return s.at(static_cast<size_t>(c - 32));
}

// --- glyph composition, all in Hershey-oriented font units ---------------

Glyph Shifted(Glyph g, int dx, int dy) {
  for (Stroke& s : g.strokes)
    for (Pt& p : s) p = {p.x + dx, p.y + dy};
  g.left += dx;
  g.right += dx;
  return g;
}

// Scales about (ox, oy) by num/den in x and y; bounds follow in x.
Glyph Scaled(Glyph g, int ox, int oy, int xnum, int ynum, int den) {
  auto sc = [den](int v, int o, int num) { return o + (v - o) * num / den; };
  for (Stroke& s : g.strokes)
    for (Pt& p : s) p = {sc(p.x, ox, xnum), sc(p.y, oy, ynum)};
  g.left = sc(g.left, ox, xnum);
  g.right = sc(g.right, ox, xnum);
  return g;
}

void Add(Glyph& g, const Glyph& extra) {
  g.strokes.insert(g.strokes.end(), extra.strokes.begin(), extra.strokes.end());
}

// A polyline given in whole Hershey units.
Stroke Poly(std::initializer_list<std::array<int, 2>> pts) {
  Stroke s;
  for (const auto& p : pts) s.push_back({p[0] * kQ, p[1] * kQ});
  return s;
}

// Horizontal extent of the ink, or the bounds when there is none.
std::pair<int, int> InkX(const Glyph& g) {
  int lo = 1 << 20, hi = -(1 << 20);
  for (const Stroke& s : g.strokes)
    for (const Pt& p : s) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
  if (lo > hi) return {g.left, g.right};
  return {lo, hi};
}

// Hershey vertical landmarks (whole units): cap top, x-height top, baseline.
constexpr int kCapTop = -12;
constexpr int kXTop = -5;

// A short rising stroke: the Greek tonos, its lower end at (x, y).
Stroke Tonos(int x, int y) {
  return Poly({{x, y}, {x + 2, y - 4}});
}

// A dot as a tiny square, visible at any scale.
std::vector<Stroke> Dot(int x, int y) {
  return {Stroke{{x * kQ - 2, y * kQ - 2},
                 {x * kQ + 2, y * kQ - 2},
                 {x * kQ + 2, y * kQ + 2},
                 {x * kQ - 2, y * kQ + 2},
                 {x * kQ - 2, y * kQ - 2}}};
}

Glyph WithTonosAbove(const Glyph& base) {
  Glyph g = base;
  const auto [lo, hi] = InkX(base);
  g.strokes.push_back(Tonos((lo + hi) / (2 * kQ), kXTop - 2));
  return g;
}

Glyph WithDiaeresisAbove(const Glyph& base) {
  Glyph g = base;
  const auto [lo, hi] = InkX(base);
  const int cx = (lo + hi) / (2 * kQ);
  for (int dx : {-3, 3})
    for (const Stroke& s : Dot(cx + dx, kXTop - 4)) g.strokes.push_back(s);
  return g;
}

// Capitals carry the tonos in front of the letter, at the height of its top.
Glyph WithTonosBefore(const Glyph& cap) {
  Glyph g = Shifted(cap, 4 * kQ, 0);
  g.left = cap.left;
  g.strokes.push_back(Tonos(cap.left / kQ + 3, kCapTop + 4));
  return g;
}

// Capitals with diaeresis: the letter is shortened from the top so that the
// dots stay inside the cell.
Glyph WithDiaeresisOnCapital(const Glyph& cap) {
  Glyph g = Scaled(cap, 0, 9 * kQ, 4, 3, 4);  // baseline fixed, 3/4 height
  g.left = cap.left;
  g.right = cap.right;
  const auto [lo, hi] = InkX(cap);
  const int cx = (lo + hi) / (2 * kQ);
  for (int dx : {-3, 3})
    for (const Stroke& s : Dot(cx + dx, kCapTop + 1)) g.strokes.push_back(s);
  return g;
}

// --- font building -----------------------------------------------------

struct FontSpec {
  std::string name;          // C++ identifier part
  const HersheySet* latin;   // Roman set
  const HersheySet* greek;   // Greek set
  const HersheySet* math;    // mathematical signs
  int cell_top = -12;        // Hershey units: top of the cell
  int cell_bottom = 16;      // Hershey units: bottom of the cell
  int box_width = 24;        // Hershey units: advance of box-drawing characters
  int max_advance = 0;       // Hershey units; wider glyphs are compressed (0: none)
  int x_num = 0, x_den = 0;  // pixels per font unit per size step
  int y_num = 0, y_den = 0;
};

// Box-drawing arms: 0 none, 1 single, 2 double. Order: up, down, left, right.
struct Arms {
  int u, d, l, r;
};

// Arms of the box-drawing codes 179..218 as digits: up, down, left, right.
constexpr const char* kBoxArms[40] = {
    "1100" /* │ */, "1110" /* ┤ */, "1120" /* ╡ */, "2210" /* ╢ */, "0210" /* ╖ */, "0120" /* ╕ */,
    "2220" /* ╣ */, "2200" /* ║ */, "0220" /* ╗ */, "2020" /* ╝ */, "2010" /* ╜ */, "1020" /* ╛ */,
    "0110" /* ┐ */, "1001" /* └ */, "1011" /* ┴ */, "0111" /* ┬ */, "1101" /* ├ */, "0011" /* ─ */,
    "1111" /* ┼ */, "1102" /* ╞ */, "2201" /* ╟ */, "2002" /* ╚ */, "0202" /* ╔ */, "2022" /* ╩ */,
    "0222" /* ╦ */, "2202" /* ╠ */, "0022" /* ═ */, "2222" /* ╬ */, "1022" /* ╧ */, "2011" /* ╨ */,
    "0122" /* ╤ */, "0211" /* ╥ */, "2001" /* ╙ */, "1002" /* ╘ */, "0102" /* ╒ */, "0201" /* ╓ */,
    "2211" /* ╫ */, "1122" /* ╪ */, "1010" /* ┘ */, "0101" /* ┌ */};

Arms BoxArms(int code) {
  const char* a = kBoxArms[code - 179];
  return {a[0] - '0', a[1] - '0', a[2] - '0', a[3] - '0'};
}

// Lines of a box-drawing character. Work along one axis at a time: an arm
// runs from the cell edge towards the centre; double arms are two rails that
// turn into the rails of a perpendicular double arm at corners, run on through
// a straight continuation, and stop at a single perpendicular line.
class BoxBuilder {
 public:
  BoxBuilder(int width, int top, int bottom) : w_(width), t_(top), b_(bottom) {
    cx_ = w_ / 2;
    cy_ = (t_ + b_) / 2;
    // Double lines: rails a third of the cell's smaller side apart.
    d_ = std::min(w_, b_ - t_) / 6;
  }

  Glyph Build(const Arms& a) const {
    Glyph g;
    g.left = 0;
    g.right = w_;
    // Horizontal arms (left: from x=0; right: from x=w).
    AxisArms(g, a.l, a.r, a.u, a.d, false);
    AxisArms(g, a.u, a.d, a.l, a.r, true);
    return g;
  }

 private:
  // `near`/`far` are the two arms of this axis (left/right or up/down);
  // `p1`/`p2` the perpendicular arms (up/down or left/right), the first on the
  // negative side of this axis' line.
  void AxisArms(Glyph& g, int near, int far, int p1, int p2, bool vertical) const {
    const int lo = 0, hi = vertical ? b_ - t_ : w_;  // along the axis
    const int c = vertical ? cy_ - t_ : cx_;         // centre along the axis
    const int pc = vertical ? cx_ : cy_ - t_;        // centre across
    const int pmax = std::max(p1, p2);
    for (int side = 0; side < 2; ++side) {
      const int arm = side == 0 ? near : far;
      const int other = side == 0 ? far : near;
      if (arm == 0) continue;
      const int edge = side == 0 ? lo : hi;
      const int sgn = side == 0 ? 1 : -1;  // direction from edge to centre
      if (arm == 1) {
        int end = c;
        if (p1 == 2 && p2 == 2)
          end = c - sgn * d_;  // stop at the near one of rails that run through
        else if (pmax == 2)
          end = c + sgn * d_;  // cross both rails so the junction closes
        Line(g, vertical, pc, edge, end);
        continue;
      }
      // Double arm: rail on the p1 side (pc - d) and on the p2 side (pc + d).
      for (int rail = 0; rail < 2; ++rail) {
        const int perp_here = rail == 0 ? p1 : p2;   // arm on this rail's side
        const int perp_there = rail == 0 ? p2 : p1;  // arm on the other side
        int end;
        if (perp_here == 2)
          end = c - sgn * d_;  // turns into the perpendicular arm's rail
        else if (perp_here == 1)
          end = c;  // meets a single line
        else if (other == 2)
          end = c;  // runs on into the continuation (drawn from its side)
        else if (perp_there == 2)
          end = c + sgn * d_;  // outer rail of a corner
        else
          end = c;
        const int across = pc + (rail == 0 ? -d_ : d_);
        Line(g, vertical, across, edge, end);
      }
    }
  }

  void Line(Glyph& g, bool vertical, int across, int from, int to) const {
    if (vertical)
      g.strokes.push_back({{across, t_ + from}, {across, t_ + to}});
    else
      g.strokes.push_back({{from, t_ + across}, {to, t_ + across}});
  }

  int w_, t_, b_, cx_ = 0, cy_ = 0, d_ = 0;
};

// Parallel lines filling a rectangle: horizontal every `step` font units.
void Fill(Glyph& g, int x0, int y0, int x1, int y1, int step) {
  for (int y = y0; y <= y1; y += step) g.strokes.push_back({{x0, y}, {x1, y}});
  g.strokes.push_back({{x0, y1}, {x1, y1}});
}

// Diagonal hatching of the rectangle: lines x +/- y = k, `step` apart.
void Hatch(Glyph& g, int w, int top, int bottom, int step, bool rising) {
  const int h = bottom - top;
  for (int k = step / 2; k < w + h; k += step) {
    // Points with x + y' = k inside [0,w] x [0,h], y' measured from the top
    // (rising) or from the bottom (falling).
    const int xa = std::max(0, k - h), xb = std::min(w, k);
    if (xa > xb) continue;
    auto yy = [&](int x) { return rising ? top + (k - x) : bottom - (k - x); };
    g.strokes.push_back({{xa, yy(xa)}, {xb, yy(xb)}});
  }
}

Glyph CompressTo(const Glyph& g, int max_adv) {
  const int adv = g.right - g.left;
  if (max_adv <= 0 || adv <= max_adv) return g;
  Glyph r = Scaled(g, g.left, 0, max_adv, adv, adv);
  r.right = r.left + max_adv;
  return r;
}

// Glyphs that rise above the cap line (brackets, '$', '|') are squeezed
// towards the baseline so that nothing is drawn above the cell.
Glyph FitAbove(const Glyph& g, int top) {
  int lo = top;
  for (const Stroke& s : g.strokes)
    for (const Pt& p : s) lo = std::min(lo, p.y);
  if (lo >= top) return g;
  const int base = 9 * kQ;
  Glyph r = Scaled(g, g.left, base, base - lo, base - top, base - lo);
  r.left = g.left;
  r.right = g.right;
  return r;
}

// A few records carry bounds narrower than their own ink (Triplex 'J' has
// none at all); give those the ink plus ordinary side bearings.
Glyph RepairBounds(Glyph g) {
  const auto [lo, hi] = InkX(g);
  if (g.right - g.left < hi - lo) {
    g.left = lo - 3 * kQ;
    g.right = hi + 3 * kQ;
  }
  return g;
}

std::array<Glyph, 256> BuildFont(const FontSpec& f) {
  const HersheySet& L = *f.latin;
  const HersheySet& G = *f.greek;
  const HersheySet& M = *f.math;
  std::array<Glyph, 256> out;
  const int top = f.cell_top * kQ, bottom = f.cell_bottom * kQ;
  const int bw = f.box_width * kQ;

  for (int c = 32; c < 127; ++c) out[c] = L.at(static_cast<size_t>(c - 32));
  // Lift the dots of i and j clear of the stem: at small sizes they merge.
  for (char c : {'i', 'j'}) {
    for (Stroke& s : out[static_cast<uint8_t>(c)].strokes) {
      if (std::all_of(s.begin(), s.end(), [](const Pt& p) { return p.y < kXTop * kQ; }))
        for (Pt& p : s) p.y -= 2 * kQ;
    }
  }
  // The Roman sets put an arrow at '^' and a turned comma at '`'.
  {
    Glyph caret;
    caret.left = -8 * kQ;
    caret.right = 8 * kQ;
    caret.strokes = {Poly({{-5, -6}, {0, -11}, {5, -6}})};
    out['^'] = caret;
    Glyph grave;
    grave.left = -5 * kQ;
    grave.right = 5 * kQ;
    grave.strokes = {Poly({{-2, -12}, {1, -8}})};
    out['`'] = grave;
    Glyph house;  // the graphic of code 127
    house.left = -9 * kQ;
    house.right = 9 * kQ;
    house.strokes = {Poly({{-6, 9}, {-6, -1}, {0, -7}, {6, -1}, {6, 9}, {-6, 9}})};
    out[127] = house;
  }
  // Greek: the sets hold the 24 capitals at 'A'.. and the small letters at 'a'..
  // The sets draw Upsilon with curled arms, which at small sizes reads as a
  // T; the plain Y form is the usual one on screen.
  auto cap = [&](int k) { return k == 19 ? At(L, 'Y') : G.at(static_cast<size_t>('A' - 32 + k)); };
  auto small = [&](int k) { return G.at(static_cast<size_t>('a' - 32 + k)); };
  for (int k = 0; k < 24; ++k) out[128 + k] = cap(k);
  for (int k = 0; k < 18; ++k) out[152 + k] = small(k);
  {
    Glyph sigma;  // final sigma: an open bowl with a tail under the baseline
    sigma.left = -7 * kQ;
    sigma.right = 6 * kQ;
    sigma.strokes = {Poly({{4, -4},
                           {2, -5},
                           {-1, -5},
                           {-3, -4},
                           {-4, -2},
                           {-4, 2},
                           {-3, 5},
                           {-1, 7},
                           {1, 8},
                           {2, 10},
                           {1, 12},
                           {-1, 13}})};
    out[170] = sigma;
  }
  for (int k = 0; k < 5; ++k) out[171 + k] = small(18 + k);
  out[224] = small(23);
  // Accented small letters: α ε η ι ο υ ω with tonos, ι υ with diaeresis.
  out[225] = WithTonosAbove(small(0));
  out[226] = WithTonosAbove(small(4));
  out[227] = WithTonosAbove(small(6));
  out[228] = WithDiaeresisAbove(small(8));
  out[229] = WithTonosAbove(small(8));
  out[230] = WithTonosAbove(small(14));
  out[231] = WithTonosAbove(small(19));
  out[232] = WithDiaeresisAbove(small(19));
  out[233] = WithTonosAbove(small(23));
  // Accented capitals Α Ε Η Ι Ο Υ Ω and Ι Υ with diaeresis.
  const int accented_caps[] = {0, 4, 6, 8, 14, 19, 23};
  for (int i = 0; i < 7; ++i) out[234 + i] = WithTonosBefore(cap(accented_caps[i]));
  out[244] = WithDiaeresisOnCapital(cap(8));
  out[245] = WithDiaeresisOnCapital(cap(19));

  // Box drawing and shades across the whole cell.
  const BoxBuilder box(bw, top, bottom);
  for (int c = 179; c <= 218; ++c) out[c] = box.Build(BoxArms(c));
  auto cell = [&]() {
    Glyph g;
    g.left = 0;
    g.right = bw;
    return g;
  };
  out[176] = cell();
  Hatch(out[176], bw, top, bottom, 8 * kQ, true);
  out[177] = cell();
  Hatch(out[177], bw, top, bottom, 4 * kQ, true);
  Hatch(out[177], bw, top, bottom, 4 * kQ, false);
  out[178] = cell();
  Hatch(out[178], bw, top, bottom, 2 * kQ, true);
  Hatch(out[178], bw, top, bottom, 2 * kQ, false);
  const int mid = (top + bottom) / 2;
  out[219] = cell();
  Fill(out[219], 0, top, bw, bottom, kQ);
  out[220] = cell();
  Fill(out[220], 0, mid, bw, bottom, kQ);
  out[221] = cell();
  Fill(out[221], 0, top, bw / 2, bottom, kQ);
  out[222] = cell();
  Fill(out[222], bw / 2, top, bw, bottom, kQ);
  out[223] = cell();
  Fill(out[223], 0, top, bw, mid, kQ);

  // Signs.
  auto math = [&](char c) { return At(M, c); };
  out[241] = math('!');   // ±
  out[242] = math('\'');  // ≥
  out[243] = math('&');   // ≤
  out[246] = math('x');   // ÷
  {
    const Glyph tilde = math('\x7f');           // the set keeps its tilde there
    Glyph approx = Shifted(tilde, 0, -4 * kQ);  // ≈
    Add(approx, Shifted(tilde, 0, 4 * kQ));
    out[247] = approx;
  }
  out[248] = math('`');  // °
  out[249] = math('$');  // ∙
  {
    Glyph middot;  // ·
    middot.left = -4 * kQ;
    middot.right = 4 * kQ;
    middot.strokes = Dot(0, 0);
    out[250] = middot;
  }
  out[251] = math('b');  // √
  // Superscripts ⁿ ²: the letter at half size, raised to the cap line.
  auto superscript = [&](const Glyph& g) {
    Glyph s = Scaled(g, 0, kCapTop * kQ, 1, 1, 2);
    const auto [lo, hi] = InkX(s);
    s.left = lo - 3 * kQ;
    s.right = hi + 3 * kQ;
    return s;
  };
  {
    // Raise the x-height letter so its top meets the cap line.
    Glyph n = Shifted(At(L, 'n'), 0, (kCapTop - kXTop) * kQ);
    out[252] = superscript(n);
    out[253] = superscript(At(L, '2'));
  }
  {
    Glyph square;  // ■
    square.left = -8 * kQ;
    square.right = 8 * kQ;
    Fill(square, -5 * kQ, -3 * kQ, 5 * kQ, 7 * kQ, kQ);
    out[254] = square;
  }
  out[255] = out[' '];
  out[255].strokes.clear();

  for (Glyph& g : out) g = FitAbove(CompressTo(RepairBounds(g), f.max_advance * kQ), top);
  // Move to the output frame: x from the left edge, y from the cell top.
  for (Glyph& g : out) {
    const int left = g.left;
    g = Shifted(g, -left, -top);
  }
  return out;
}

void Emit(std::ostream& os, const FontSpec& f, const std::array<Glyph, 256>& glyphs) {
  os << "namespace {\n";
  os << "constexpr FontPoint k" << f.name << "Points[] = {\n";
  std::vector<std::array<int, 3>> table;  // first, count, advance
  int first = 0;
  int col = 0;
  for (const Glyph& g : glyphs) {
    int count = 0;
    for (const Stroke& s : g.strokes) {
      for (size_t i = 0; i < s.size(); ++i) {
        os << "{" << s[i].x << "," << s[i].y << "," << (i == 0 ? 0 : 1) << "},";
        if (++col == 8) {
          os << "\n";
          col = 0;
        }
        ++count;
      }
    }
    table.push_back({first, count, g.right - g.left});
    first += count;
  }
  if (first == 0) os << "{0,0,0}";
  os << "};\n";
  os << "constexpr FontGlyph k" << f.name << "Glyphs[256] = {\n";
  for (size_t c = 0; c < table.size(); ++c)
    os << "{" << table[c][0] << "," << table[c][1] << "," << table[c][2] << "},"
       << ((c % 8 == 7) ? "\n" : "");
  os << "};\n}  // namespace\n\n";
  os << "const StrokeFont k" << f.name << "Font = {k" << f.name << "Glyphs, k" << f.name
     << "Points, " << f.x_num << ", " << f.x_den << ", " << f.y_num << ", " << f.y_den << ", "
     << (f.cell_bottom - f.cell_top) * kQ << "};\n\n";
}

// Check that the box-drawing and block glyphs are where they should be.
void Validate(const FontSpec& f, const std::array<Glyph, 256>& glyphs) {
  for (int c = 33; c < 256; ++c) {
    if (c == 255) continue;
    if (glyphs[c].strokes.empty())
      throw std::runtime_error(f.name + ": no strokes for code " + std::to_string(c));
  }
  for (int c = 0; c < 256; ++c)
    for (const Stroke& s : glyphs[c].strokes)
      for (const Pt& p : s)
        if (p.x < -32768 || p.x > 32767 || p.y < -32768 || p.y > 32767)
          throw std::runtime_error(f.name + ": coordinate out of range");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen <hershey-dir> <output.cpp>\n";
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const HersheySet rowmans = LoadJhf(dir + "/rowmans.jhf");
    const HersheySet rowmant = LoadJhf(dir + "/rowmant.jhf");
    const HersheySet greeks = LoadJhf(dir + "/greeks.jhf");
    const HersheySet greekc = LoadJhf(dir + "/greekc.jhf");
    const HersheySet mathlow = LoadJhf(dir + "/mathlow.jhf");

    // Small: 'W' (24 Hershey units) is 2 pixels per size step wide; the cell
    // runs from the cap line to the bottom of the descenders (28 units) and
    // is 2 pixels per size step high.
    FontSpec small{"Small", &rowmans, &greeks, &mathlow, -12, 16, 24, 0, 2, 24 * kQ, 2, 28 * kQ};
    // Triplex: 'W' is 8 pixels per size step wide and no glyph is wider; the
    // cell is 14 pixels per size step high.
    FontSpec triplex{"Triplex", &rowmant, &greekc, &mathlow, -12, 16,
                     24,        24,       8,       24 * kQ,  14,  28 * kQ};

    std::ostringstream os;
    os << "// Generated by tools/fontgen from the Hershey font files. Do not edit.\n"
          "#include \"device/font.h\"\n\nnamespace adv {\n\n";
    for (const FontSpec* f : {&small, &triplex}) {
      const auto glyphs = BuildFont(*f);
      Validate(*f, glyphs);
      Emit(os, *f, glyphs);
    }
    os << "}  // namespace adv\n";
    std::ofstream out(argv[2], std::ios::binary);
    out << os.str();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
