#include "host/text/crisp_face.h"

namespace marquee {

CrispFacePaths DefaultCrispFacePaths() { return {MARQUEE_TEXT_FACE, MARQUEE_TEXT_FALLBACK}; }

std::unique_ptr<CrispFace> CrispFace::Open(const CrispFacePaths&, std::string* error) {
  *error = "crisp text is not built yet";
  return nullptr;
}

}  // namespace marquee
