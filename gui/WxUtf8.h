// Strings crossing between the windows (wxString) and the core (UTF-8 std::string).
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

inline std::string toUtf8(const wxString& text) {
    return std::string(text.utf8_str());
}

inline wxString fromUtf8(std::string_view text) {
    return wxString::FromUTF8(text.data(), text.size());
}
