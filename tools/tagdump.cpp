// tunewright-tagdump FILE...: prints, for each file in order, one line of JSON with the ID3 tag the
// reader finds in it (header version, every frame with its value, and the label lookups), or the
// error that reading it ended with. Each line is written as it is made, a frame at a time.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string_view>

#include "FdOutput.h"
#include "TagJson.h"
#include "Version.h"

namespace {

// Exit status: every file has its line; the output could not be written (or a file could not be
// dumped at all); the command line was not understood.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// The name the program is installed under, which its messages begin with.
constexpr std::string_view kProgram = "tunewright-tagdump";

void printUsage(std::ostream& out) {
    out << "usage: " << kProgram << " [--modern] [--] FILE...\n"
        << "       " << kProgram
        << " -h | --help | --version\n"
           "Prints one line of JSON per FILE: its ID3 tag, or why it could not be read.\n"
           "With --modern, a FILE named .flac, .ogg, .oga, .opus, .m4a or .m4b is read as\n"
           "FLAC, Ogg or MP4, and a .wav, .aiff or .aif file's ID3 chunk, as\n"
           "tunewright-cli --modern reads them.\n"
           "\n"
           "Exit status:\n"
           "  0  a line was written for every FILE, including the files whose tag could not\n"
           "     be read (their line holds the error)\n"
           "  1  the output could not be written, or a file could not be dumped at all\n"
           "     (the reason goes to standard error)\n"
           "  2  the command line was not understood\n";
}

// Writes the lines; false when the output failed.
bool dumpFiles(char** first, char** last, bool modern) {
    tagdump::FdOutput buffer(STDOUT_FILENO);
    std::ostream out(&buffer);
    for (char** file = first; file != last && out; ++file) {
        tagdump::writeFile(out, *file, modern);
        out << '\n';
    }
    out.flush();
    if (buffer.error() == 0) return true;
    std::cerr << kProgram << ": cannot write output: " << std::strerror(buffer.error()) << '\n';
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")) {
        printUsage(std::cout);
        return kDone;
    }
    if (argc > 1 && std::string_view(argv[1]) == "--version") {
        std::cout << kProgram << ' ' << tunewright::kVersion << '\n';
        return kDone;
    }
    const bool modern = argc > 1 && std::string_view(argv[1]) == "--modern";
    if (modern) first = 2;
    if (argc > first && std::string_view(argv[first]) == "--")
        ++first;
    else if (argc > first && argv[first][0] == '-' && argv[first][1] != '\0') {
        std::cerr << kProgram << ": unknown option " << argv[first] << "\n";
        printUsage(std::cerr);
        return kUsageError;
    }
    if (first >= argc) {
        printUsage(std::cerr);
        return kUsageError;
    }
    try {
        return dumpFiles(argv + first, argv + argc, modern) ? kDone : kFailed;
    } catch (const std::exception& e) {
        std::cerr << kProgram << ": " << e.what() << '\n';
        return kFailed;
    }
}
