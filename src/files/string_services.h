// The two string routines of the file services: the last occurrence of a pattern (word
// wrap of converted text) and the sort of the collected names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace marquee {

// 1-based start of the last occurrence of `pattern` in `text`, 0 when there is none.
// Found as the first occurrence of the reversed pattern in the reversed text.
std::int16_t RINSTR(std::string_view text, std::string_view pattern);

// Ascending sort of the elements in place: an iterative quicksort whose stack of pending
// ranges has 16 slots (it always goes on with the smaller part, so 16 are enough for
// any 16-bit count). Case-sensitive compares the strings by character code, a proper
// prefix first; otherwise upper-case copies are compared, leaving the elements as they
// are.
void SORTST(std::span<std::string> elements, bool case_sensitive);

}  // namespace marquee
