// Names as DOS shows them and matches them. Host names are UTF-8 and may be long; the
// program sees them in code page 437, upper case, with "?" wherever CP437 has no
// character for what the host name holds. Matching is case-insensitive, as on DOS.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marquee::dos_names {

// Letters a..z become A..Z; every other byte stays (DOS upper-cases names this way
// without country information).
std::string UpperAscii(std::string_view text);
char UpperAscii(char c);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The CP437 form of a host name, in the host's own letter case. Characters CP437 cannot
// show, control characters, bytes that are not UTF-8, and the path characters "\", ":"
// and "/" all become "?", so that the form never reads as a path. So do blanks at the
// end, which a DOS name cannot hold (a list slot is filled with blanks).
std::string ShownName(std::string_view host_name);

// The DOS names of all the entries of one directory, in the order given: each the
// upper-case shown form, made unique. Host names that differ only in letter case, or
// only in what shows as "?", would share one form; taken in the order of their bytes,
// the first keeps it and each further one gets the first free tail "~2", "~3" ...
// before its extension ("A?.T22", "A?~2.T22"). So every entry has a name of its own,
// and a name always means the same entry while the directory holds the same names.
std::vector<std::string> DistinctDosNames(const std::vector<std::string>& host_names);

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
