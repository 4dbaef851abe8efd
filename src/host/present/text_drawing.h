// How an output draws the prompter display's text area. Pixels: the machine's picture,
// scaled like the rest of the screen. Crisp: the script lines the display publishes
// (machine/script_view.h) drawn with the scalable face the display font was made from,
// at the output's own resolution, in the same layout and motion; everything outside the
// text area stays the machine's picture. Auto: crisp while the display draws with the
// shipped font (the glyphs' digest tells), pixels when a user's own 22col.fnt is in use,
// since the face would not show that font.
#pragma once

#include <cstdint>

namespace marquee {

enum class TextDrawing : std::uint8_t { Auto, Crisp, Pixels };

// The digest (ScriptView::Look::font_digest) of the shipped assets/22col.fnt.
inline constexpr std::uint64_t kShippedFontDigest = 0xB541B54B85C03272ull;

// Whether text drawn as `drawing` asks for is crisp with a font of `font_digest`.
constexpr bool CrispFor(TextDrawing drawing, std::uint64_t font_digest) {
  return drawing == TextDrawing::Crisp ||
         (drawing == TextDrawing::Auto && font_digest == kShippedFontDigest);
}

}  // namespace marquee
