// SPDX-License-Identifier: GPL-3.0-or-later
// Our graphics layer: a 640x480 framebuffer of colour indices 0..15 with the
// drawing state and operations the game draws through (viewport, colours,
// fills, lines, polygons, image blocks, stroked text).
//
// Coordinates passed to drawing operations are relative to the current
// viewport and, when clipping is on, drawing is cut to it. Rectangles are
// inclusive of both corners. Strings are code page 737 bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "device/glyph_raster.h"

namespace adv {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Standard 16-colour palette indices.
enum Colour : int {
  kBlack = 0,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGray,
  kDarkGray,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite
};

// RGB of each palette entry, 0xRRGGBB.
extern const std::array<uint32_t, 16> kPaletteRgb;

// Fill patterns.
inline constexpr int EmptyFill = 0;
inline constexpr int SolidFill = 1;
// Line styles and widths.
inline constexpr int SolidLn = 0;
inline constexpr int DottedLn = 1;
inline constexpr int CenterLn = 2;
inline constexpr int DashedLn = 3;
inline constexpr int UserBitLn = 4;
inline constexpr int NormWidth = 1;
inline constexpr int ThickWidth = 3;
// Fonts, directions and justification.
inline constexpr int DefaultFont = 0;
inline constexpr int TriplexFont = 1;
inline constexpr int SmallFont = 2;
inline constexpr int HorizDir = 0;
inline constexpr int VertDir = 1;
inline constexpr int LeftText = 0;
inline constexpr int CenterText = 1;
inline constexpr int RightText = 2;
inline constexpr int BottomText = 0;
inline constexpr int TopText = 2;
// PutImage modes.
inline constexpr int NormalPut = 0;
inline constexpr int NotPut = 4;
// Bar3D top.
inline constexpr bool TopOn = true;
inline constexpr bool TopOff = false;

struct ViewPortType {
  int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
  bool clip = true;
};
struct FillSettingsType {
  int pattern = SolidFill;
  int color = kWhite;
};
struct LineSettingsType {
  int linestyle = SolidLn;
  unsigned upattern = 0;
  int thickness = NormWidth;
};
struct TextSettingsType {
  int font = DefaultFont;
  int direction = HorizDir;
  int charsize = 1;
  int horiz = LeftText;
  int vert = TopText;
};
struct PointType {
  int x = 0, y = 0;
};
// A rectangle of screen pixels, inclusive of both corners.
struct PixelRect {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool Empty() const { return right < left || bottom < top; }
  // Grows to cover the given rectangle too; an empty one becomes it.
  void Include(int l, int t, int r, int b) {
    if (Empty()) {
      *this = PixelRect{l, t, r, b};
      return;
    }
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
  }
  void Include(const PixelRect& other) {
    Include(other.left, other.top, other.right, other.bottom);
  }
};

class Graph {
 public:
  Graph();

  // Resets the drawing state to the start-of-graphics defaults (whole-screen
  // viewport with clipping, position (0,0), colour 15, solid fill 15, solid
  // thin lines, default font size 1, left/top justification) and clears.
  void GraphDefaults();

  int GetMaxX() const { return kScreenWidth - 1; }
  int GetMaxY() const { return kScreenHeight - 1; }

  // Blanks the whole screen to colour 0 and homes the current position.
  void ClearDevice();

  // Later coordinates are relative to (x1,y1); the position moves to (0,0).
  void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
  ViewPortType GetViewSettings() const { return view_; }

  void MoveTo(int x, int y);
  int GetX() const { return cp_x_; }
  int GetY() const { return cp_y_; }

  void SetColor(int color);
  int GetColor() const { return color_; }
  void SetFillStyle(int pattern, int color);
  FillSettingsType GetFillSettings() const { return fill_; }
  void SetLineStyle(int linestyle, unsigned upattern, int thickness);
  LineSettingsType GetLineSettings() const { return line_; }

  void PutPixel(int x, int y, int color);
  // Colour at a viewport-relative point; 0 outside the screen.
  int GetPixel(int x, int y) const;

  // Outline operations use the drawing colour and line style.
  void Line(int x1, int y1, int x2, int y2);
  void Rectangle(int left, int top, int right, int bottom);
  // Fill with the fill style, no outline.
  void Bar(int left, int top, int right, int bottom);
  // Fill, then outline in the drawing colour (front face; depth 0 draws no side).
  void Bar3D(int left, int top, int right, int bottom, int depth, bool top_on);
  // Fill the polygon with the fill style and outline it; DrawPoly outlines only.
  void FillPoly(std::span<const PointType> points);
  void DrawPoly(std::span<const PointType> points);

  // Image blocks: 2-byte width-1, 2-byte height-1, then per row the bit
  // planes 3,2,1,0 of ceil(w/8) bytes each, MSB leftmost.
  // Size in bytes of a block for the rectangle (header, rows and 2 spare
  // bytes); 0 when that would exceed 65535.
  static uint32_t ImageSize(int left, int top, int right, int bottom);
  // Copies the viewport-relative rectangle into `block` (resized to fit,
  // ImageSize bytes when that is non-zero). Pixels off the screen read as 0.
  void GetImage(int left, int top, int right, int bottom, std::vector<uint8_t>& block) const;
  // Draws a block with its corner at the viewport-relative (x,y). Not clipped
  // by the viewport: cut at the bottom of the screen, and not drawn at all
  // when it starts left of or above the screen or would pass its right edge.
  // A block shorter than its header claims is drawn only as far as it goes.
  void PutImage(int x, int y, std::span<const uint8_t> block, int mode);
  // What GetImage of the rectangle then PutImage of that block at
  // (left, top) with NotPut does, without the block: the colours inverted in
  // place, under the same rules (nothing when the rectangle starts off the
  // screen or passes its right edge, cut at the bottom).
  void InvertImage(int left, int top, int right, int bottom);

  // Text in the current style, colour and justification.
  void SetTextStyle(int font, int direction, int charsize);
  void SetTextJustify(int horiz, int vert);
  TextSettingsType GetTextSettings() const { return text_; }
  void OutTextXY(int x, int y, std::string_view text);
  // Writes at the current position; moves it on for left-justified horizontal text.
  void OutText(std::string_view text);
  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;

  // The framebuffer, row-major, one colour index per pixel.
  const std::array<uint8_t, kScreenWidth * kScreenHeight>& pixels() const { return fb_; }
  // Raised by every change of the framebuffer, so a display knows when to present.
  uint64_t generation() const { return generation_; }
  // The screen areas drawn on since the last ClearDirty (a few rectangles
  // that together cover every change; they may cover more). For the one
  // display that shows this framebuffer.
  std::span<const PixelRect> dirty() const { return {dirty_.data(), dirty_count_}; }
  void ClearDirty() { dirty_count_ = 0; }

  // Called for every text drawn, with its screen position (the viewport
  // origin added) and its bytes; used for transcripts and recordings.
  using TextObserver = std::function<void(int x, int y, std::string_view text)>;
  void SetTextObserver(TextObserver observer) { text_observer_ = std::move(observer); }
  // The observer in place, so that another one can be chained in front of it.
  const TextObserver& text_observer() const { return text_observer_; }

  // Blind: the drawing state is kept (positions, styles, viewport) but no
  // pixel is written and GetImage gives empty blocks. A search running the
  // game thousands of times a second draws nothing anyone sees.
  void SetBlind(bool blind) { blind_ = blind; }
  bool blind() const { return blind_; }

 private:
  friend class GraphTextAccess;
  bool InClip(int sx, int sy) const;
  // The screen pixels drawing may change: the screen, cut to the viewport
  // while clipping is on.
  PixelRect ClipBounds() const;
  // Screen coordinates, clipped; what changes is added to `changed`, which
  // the operation notes once with NoteChanged (one note per pixel or row
  // would cost more than the drawing).
  bool Plot(int sx, int sy, int color, PixelRect& changed);
  void NoteChanged(const PixelRect& changed);
  // Notes a changed screen area (cut to the screen) and counts the change.
  void Touch(int64_t left, int64_t top, int64_t right, int64_t bottom);
  void HLineScreen(int sx1, int sx2, int sy, int color, PixelRect& changed);
  void StyledLine(int x1, int y1, int x2, int y2);  // screen coordinates, clipped
  // Solid, screen coordinates, clipped; true when it drew anything.
  bool StrokeLine(int sx1, int sy1, int sx2, int sy2);
  // The pixels of the glyphs in a font, size and direction.
  GlyphRaster& Raster(FontChoice font, bool vertical);

  std::array<uint8_t, kScreenWidth * kScreenHeight> fb_{};
  ViewPortType view_;
  int cp_x_ = 0, cp_y_ = 0;
  int color_ = kWhite;
  FillSettingsType fill_;
  LineSettingsType line_;
  TextSettingsType text_;
  uint64_t generation_ = 0;
  static constexpr std::size_t kMaxDirty = 8;
  std::array<PixelRect, kMaxDirty> dirty_{};
  std::size_t dirty_count_ = 0;
  PixelRect stroked_;                 // what the strokes of the text being drawn cover
  std::vector<GlyphRaster> rasters_;  // the few fonts and sizes in use
  TextObserver text_observer_;
  bool blind_ = false;
};

}  // namespace adv
