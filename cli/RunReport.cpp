/*
 * Turns the counters of a finished run into message texts and an exit status, and prints nothing
 * itself. runWarnings() and verboseReport() return lines that already carry kMessagePrefix, while
 * completedStatus() looks at two of the counters that also lead to warnings. The three take the
 * summary as const and do not rely on one another, so they may be called in any order.
 */
#include "RunReport.h"

#include "FolderError.h"
#include "PathText.h"

namespace tunewright::cli {
namespace {

// Zero takes the plural, so verboseReport() can say "0 files".
std::string countOf(std::uint64_t n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// Describes the first failure only, however many there were; both uses test foldersUnreadable
// before coming here.
std::string unreadableFolder(const RunSummary& summary) {
    return summary.firstUnreadableFolder + " (" +
           folderErrorText(summary.firstUnreadableFolderError) + ")";
}

}  // namespace

std::vector<std::string> runWarnings(const RunSummary& summary) {
    std::vector<std::string> warnings;
    if (summary.foldersUnreadable == 1)
        warnings.push_back("could not read 1 folder: " + unreadableFolder(summary));
    if (summary.foldersUnreadable > 1)
        warnings.push_back("could not read " + std::to_string(summary.foldersUnreadable) +
                           " folders, the first: " + unreadableFolder(summary));
    if (summary.filesUnopenable > 0)
        warnings.push_back("could not open " + countOf(summary.filesUnopenable, "file", "files"));
    if (summary.pathsWithLineBreaks > 0)
        warnings.push_back("left out " + countOf(summary.pathsWithLineBreaks, "path", "paths") +
                           " holding a line break");
    if (summary.pathsNotUtf8 > 0)
        warnings.push_back(countOf(summary.pathsNotUtf8, "path is", "paths are") +
                           " not valid UTF-8");
    if (summary.pathsWrittenWhole > 0)
        warnings.push_back(wholePathsNote(summary.pathsWrittenWhole));
    if (summary.filesUndecided > 0)
        warnings.push_back("left out " + countOf(summary.filesUndecided, "file", "files") + ": " +
                           summary.undecidedPattern + " was too complex to match");
    for (const std::string& mapping : summary.mappingsUnmatched)
        warnings.push_back("--map " + mapping + " matched no line");
    // Prefix and escaping are added in one pass over the finished list. Folder names, patterns and
    // mappings may hold bytes that are not UTF-8, so a warning pushed after this loop would lack
    // both the prefix and the escaping.
    for (std::string& warning : warnings) warning = kMessagePrefix + base::displayText(warning);
    return warnings;
}

std::vector<std::string> verboseReport(const RunSummary& summary, const PlaylistRequest& request) {
    std::vector<std::string> report;
    if (!request.dryRun)
        report.push_back(std::string(kMessagePrefix) + "Wrote " +
                         std::to_string(summary.linesWritten) + " files to " +
                         request.output.name());
    if (request.modern) return report;  // it selects every name of the lists below
    report.push_back(std::string(kMessagePrefix) + "passed over " +
                     countOf(summary.otherAudioNames, "file", "files") +
                     " with other audio names (.MP3, .m4a, .flac, .ogg, .opus, .wav)");
    for (const std::string& hint : modernHints(summary))
        report.push_back(kMessagePrefix + base::displayText(hint));
    return report;
}

// Only folders and files that could not be read raise the status. Paths left out for a line break,
// undecided files and unmatched mappings give warnings but still end with kWrittenStatus.
int completedStatus(const RunSummary& summary) {
    return summary.foldersUnreadable > 0 || summary.filesUnopenable > 0
               ? kWrittenWithReadFailuresStatus
               : kWrittenStatus;
}

}  // namespace tunewright::cli
