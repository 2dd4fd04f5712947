// tagdump FILE...: prints, for each file in order, one line of JSON with the ID3 tag the reader
// finds in it (header version, every frame with its value, and the label lookups), or the error
// that reading it ended with. Exit status 0 when every file was processed, 2 on a usage error.
#include <iostream>
#include <string_view>

#include "tools/TagJson.h"

namespace {

constexpr int kUsageError = 2;

void printUsage(std::ostream& out) {
    out << "usage: tagdump [--] FILE...\n"
           "Prints one line of JSON per FILE: its ID3 tag, or why it could not be read.\n";
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")) {
        printUsage(std::cout);
        return 0;
    }
    if (argc > 1 && std::string_view(argv[1]) == "--")
        first = 2;
    else if (argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0') {
        std::cerr << "tagdump: unknown option " << argv[1] << "\n";
        printUsage(std::cerr);
        return kUsageError;
    }
    if (first >= argc) {
        printUsage(std::cerr);
        return kUsageError;
    }
    for (int i = first; i < argc; ++i) {
        // Names that are not UTF-8 are printed with U+FFFD in place of the bytes that are not.
        std::cout << tagdump::fileJson(argv[i]).dump(-1, ' ', false,
                                                     tagdump::Json::error_handler_t::replace)
                  << '\n';
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
