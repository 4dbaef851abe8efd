// How the display font's glyphs stand in their cell, as tools/mkfont drew the shipped
// assets/22col.fnt from the face (its defaults, which made that file). The crisp glyphs
// are laid out by the same numbers so that they fall where the font's pixels fall:
//
// - The face is sized once so that its 'H' is kCapHeight source pixels tall, measured
//   unhinted at kOversample times the cell size, and each glyph is loaded at that size.
// - Across, a glyph is narrowed by kWidthScale; one whose ink is still wider than
//   kMaxInk pixels (measured on its coverage at kOversample) is narrowed further on its
//   own, by the same steps mkfont takes, so that neighbours keep two blank columns.
// - It is emboldened by kBoldX pixels across (and kBoldY up), which widens it rightward.
// - Its outline's origin stands on the baseline edge, kBaselineEdge rows below the cell's
//   top (the capitals' last row is kBaselineEdge - 1); the ink is centred across the
//   cell within half a pixel, at the sub-pixel offset mkfont chose because it left the
//   fewest half-covered pixels. The crisp glyph keeps that offset, so that it stands
//   where the font's pixels stand, not up to half a source pixel beside them.
// - The glyphs of codes 127..255 whose accents would leave rows kFirstRow..kLastRow
//   (forward scrolling shows rows 1..32 of a line, reverse rows 0..31) are made shorter
//   about the baseline until they fit, half a pixel inside.
//
// The geometry up to here is mkfont's, in its square sub-pixels; only then is the outline
// scaled to the output, across and down apart, for a source pixel that is not square on
// the output (4.5 x 5.4 output pixels at 1920 x 1080).
#pragma once

namespace marquee::cell_layout {

constexpr int kCellWidth = 14;  // source pixels of a glyph's cell
constexpr int kCellRows = 33;
constexpr int kFirstRow = 1;  // the rows a glyph must stay within
constexpr int kLastRow = 31;
constexpr int kBaselineEdge = 24;  // from the cell's top to the capitals' bottom edge
constexpr double kCapHeight = 21;
constexpr double kWidthScale = 0.8;
constexpr double kMaxInk = 12;
constexpr double kBoldX = 0.15;
constexpr double kBoldY = 0;
constexpr int kOversample = 16;  // sub-pixels a source pixel, where the layout is measured

}  // namespace marquee::cell_layout
