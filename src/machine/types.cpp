#include "machine/types.h"

namespace marquee {

std::optional<AdapterKind> ParseAdapterKind(std::string_view name) {
  if (name == "vga") return AdapterKind::Vga;
  if (name == "ega") return AdapterKind::Ega;
  if (name == "ega-mono") return AdapterKind::EgaMono;
  if (name == "cga") return AdapterKind::Cga;
  if (name == "mda") return AdapterKind::Mda;
  return std::nullopt;
}

std::string_view AdapterKindName(AdapterKind kind) {
  switch (kind) {
    case AdapterKind::Vga: return "vga";
    case AdapterKind::Ega: return "ega";
    case AdapterKind::EgaMono: return "ega-mono";
    case AdapterKind::Cga: return "cga";
    case AdapterKind::Mda: return "mda";
  }
  return "vga";
}

bool IsMonochrome(AdapterKind kind) {
  return kind == AdapterKind::EgaMono || kind == AdapterKind::Mda;
}

}  // namespace marquee
