// How a path, or any text that may hold one, is shown to a person: in the status line, on a
// terminal, in a message. File names are bytes; the windows and terminals want UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace base {

// `bytes` with every well-formed UTF-8 sequence kept and every other byte written as "\x" and
// two lower-case hexadecimal digits, so that "caf\xe9" (ISO-8859-1) shows as the six
// characters `caf\xe9` and never as nothing or as U+FFFD. Control characters (U+0000 to U+001F
// and U+007F) are written the same way, so that a name cannot break a line or drive a terminal.
// The result is always well-formed UTF-8; a text that is already fit to show comes back as it
// was, so showing a shown text again changes nothing.
std::string displayText(std::string_view bytes);

}  // namespace base
