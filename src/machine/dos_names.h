// Names as DOS shows them and matches them. Host names are UTF-8 and may be long; the
// program sees them in code page 437, upper case, with "?" wherever CP437 has no
// character for what the host name holds. Matching is case-insensitive, as on DOS.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marquee::dos_names {

// Letters a..z become A..Z; every other byte stays (DOS upper-cases names this way
// without country information).
std::string UpperAscii(std::string_view text);
char UpperAscii(char c);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The CP437 form of a host name, in the host's own letter case. Characters CP437 cannot
// show, control characters, bytes that are not UTF-8, and the path characters "\", ":"
// and "/" all become "?", so that the form never reads as a path.
std::string ShownName(std::string_view host_name);

// The host name for a new entry called `dos_name` (CP437), or nothing when DOS would
// refuse such a name: empty, starting with "." (".T22", ".", ".."), wildcards, control
// characters.
std::optional<std::string> NewHostName(std::string_view dos_name);

// DOS wildcard matching: the pattern and the name are split at their last "."; in each
// part "?" matches one character or the end of the part and "*" matches the rest of the
// part. "*.*" matches every name, "*.T22" every name whose extension is T22, a pattern
// without "." only names without an extension. Letter case is ignored.
bool WildcardMatch(std::string_view pattern, std::string_view name);
bool HasWildcards(std::string_view name);

}  // namespace marquee::dos_names
