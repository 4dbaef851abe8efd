#include "host/text/crisp_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <optional>

#include "host/text/glyph_cache.h"
#include "host/text/scalable_face.h"
#include "machine/cp437.h"

namespace marquee {

namespace {

constexpr double kLeastScale = 0.25;
constexpr double kMostScale = 64;

// The sizes the cache tells apart; a size between two renders as the nearer one.
std::int64_t SizeSteps(double scale) {
  if (!(scale >= kLeastScale)) scale = kLeastScale;  // NaN too
  if (scale > kMostScale) scale = kMostScale;
  return std::llround(scale * GlyphCache::kSizeSteps);
}

// The codes the font leaves blank: the controls, the space and the no-break space.
bool IsBlank(std::uint8_t code) { return code <= 32 || code == 255; }

char32_t CodePoint(std::uint8_t code) { return code < 127 ? code : cp437::ToUnicode(code); }

class FreetypeLibrary {
 public:
  FreetypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FreetypeLibrary() {
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  FreetypeLibrary(const FreetypeLibrary&) = delete;
  FreetypeLibrary& operator=(const FreetypeLibrary&) = delete;
  FT_Library get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

class FreetypeCrispFace final : public CrispFace {
 public:
  const CrispGlyph& Glyph(std::uint8_t code, double across, double down) override {
    if (IsBlank(code)) return blank_;
    const Choice& choice = ChoiceFor(code);
    if (choice.from == nullptr) return blank_;
    const std::int64_t across_steps = SizeSteps(across);
    const std::int64_t down_steps = SizeSteps(down);
    return cache_.Find(code, across_steps, down_steps, [&] {
      return choice.from->Render(CodePoint(code), choice.layout,
                                 static_cast<double>(across_steps) / GlyphCache::kSizeSteps,
                                 static_cast<double>(down_steps) / GlyphCache::kSizeSteps);
    });
  }

  std::size_t cache_bytes() const override { return cache_.bytes(); }

  // The library first, so that it outlives the faces made on it.
  FreetypeLibrary library_;
  std::unique_ptr<ScalableFace> face_;
  std::unique_ptr<ScalableFace> fallback_;

 private:
  // Which face draws a code and how it is laid out there, measured once a code (the
  // layout is the same at every size).
  struct Choice {
    bool measured = false;
    ScalableFace* from = nullptr;  // none: the code is drawn blank
    ScalableFace::Layout layout;
  };

  const Choice& ChoiceFor(std::uint8_t code) {
    Choice& choice = choices_[code];
    if (choice.measured) return choice;
    choice.measured = true;
    const char32_t cp = CodePoint(code);
    ScalableFace* from = face_->Has(cp) || !fallback_ ? face_.get() : fallback_.get();
    // The standard glyphs keep their full height, as in the font; the extension's
    // accented capitals are made shorter where their accents would leave the rows shown.
    if (const std::optional<ScalableFace::Layout> layout = from->Measure(cp, code >= 127)) {
      choice.from = from;
      choice.layout = *layout;
    }
    return choice;
  }

  std::array<Choice, 256> choices_{};
  GlyphCache cache_{kCacheBytesMost};
  CrispGlyph blank_;
};

}  // namespace

CrispFacePaths DefaultCrispFacePaths() { return {MARQUEE_TEXT_FACE, MARQUEE_TEXT_FALLBACK}; }

std::unique_ptr<CrispFace> CrispFace::Open(const CrispFacePaths& paths, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  auto crisp = std::make_unique<FreetypeCrispFace>();
  if (crisp->library_.get() == nullptr) {
    *error = "FreeType cannot be started";
    return nullptr;
  }
  crisp->face_ = ScalableFace::Open(crisp->library_.get(), paths.face, error);
  if (!crisp->face_) return nullptr;
  // A fallback that is named but cannot be opened fails too: without it the characters
  // the face lacks would draw nothing where the font shows them.
  if (!paths.fallback.empty()) {
    crisp->fallback_ = ScalableFace::Open(crisp->library_.get(), paths.fallback, error);
    if (!crisp->fallback_) return nullptr;
  }
  return crisp;
}

}  // namespace marquee
