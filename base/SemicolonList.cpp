/*
 * Splits a text at semicolons into views, which stay valid only as long as the text does.
 */
#include "SemicolonList.h"

namespace tunewright {

std::vector<std::string_view> cutAtSemicolons(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(';', start);
        // For the last piece end is npos, and substr cuts the oversized length to what remains.
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

}  // namespace tunewright
