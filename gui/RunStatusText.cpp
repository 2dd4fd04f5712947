/*
 * Builds the status line's sentences from a run's counts and names, with counts grouped in threes
 * and "file" or "files" chosen by number.
 */
#include "RunStatusText.h"

#include "PathText.h"

namespace {

std::string filesCount(std::uint64_t n) {
    return groupedCount(n) + (n == 1 ? " file" : " files");
}

}  // namespace

std::string groupedCount(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: in "3150" that is at i = 1,
        // giving "3,150". Without i > 0, "310" would start with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string progressText(const RunSnapshot& snapshot) {
    std::string text =
        "Seen " + filesCount(snapshot.filesSeen) + ", kept " + groupedCount(snapshot.filesKept);
    // The folder is empty until a file has been reached, and then the sentence ends at the counts.
    if (!snapshot.folder.empty()) text += "; reading " + base::displayText(snapshot.folder);
    return text;
}

std::string finishedText(const tunewright::RunSummary& summary,
                         const tunewright::PlaylistTarget& output) {
    return base::displayText("Wrote " + filesCount(summary.linesWritten) + " to " + output.name()) +
           tunewright::completionNotes(summary);
}
