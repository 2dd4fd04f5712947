/*
 * Makes bytes fit to show in a single pass: a well-formed sequence is copied whole, while a
 * control or malformed byte is escaped alone and reading resumes at the byte after it.
 */
#include "PathText.h"

#include "Utf8.h"

namespace base {
namespace {

bool isControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

void appendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

}  // namespace

std::string displayText(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Control characters are valid UTF-8, so they are tested first; length 0 means "escape
        // this byte".
        const std::size_t length = isControl(byte) ? 0 : utf8SequenceLength(bytes, i);
        if (length == 0) {
            appendEscaped(shown, byte);
            ++i;
        } else {
            shown.append(bytes, i, length);
            i += length;
        }
    }
    return shown;
}

}  // namespace base
