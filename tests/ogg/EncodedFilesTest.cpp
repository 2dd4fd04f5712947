// Files made by Debian's encoders (flac, oggenc, opusenc): their tags and lengths as the readers
// tell them. Each case skips where its encoder is not installed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Encoder.h"
#include "FileSource.h"
#include "FlacTag.h"
#include "OggTag.h"
#include "ProgramRun.h"
#include "TagValues.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;

// One encoder's run: the program looked up on the path, the file it writes in the temporary
// directory, and its options. The file's suffix also picks the reader: .flac goes to FlacTag, the
// others to OggTag.
struct EncodedCase {
    const char* encoder;
    std::string file;
    // The encoder's arguments before the input, with OUT for the file and the tags given.
    std::vector<std::string> arguments;
};

// The encoders are given these values and the loop over ids below repeats them as the expected
// texts, so a change here needs the same change there.
const std::vector<std::string> kTags = {"ARTIST=Björk", "ALBUM=Homogenic", "DATE=1997-09-22",
                                        "GENRE=Electronic", "TITLE=Jóga"};

// The option is repeated before each tag as an argument of its own, so five tags make ten
// arguments.
std::vector<std::string> tagArguments(const char* option) {
    std::vector<std::string> arguments;
    for (const std::string& tag : kTags) arguments.insert(arguments.end(), {option, tag});
    return arguments;
}

// Lets one set of checks serve both readers. The pointer leads into an optional local to the
// loop's body, so a Reading must not outlive its round.
struct Reading {
    const id3::TagLookup* tag;
    std::optional<double> seconds;
};

TEST(EncodedFiles, TellTheTagsAndLengthTheEncodersWrote) {
    TempDir dir;
    dir.file("in.wav", sineWave(3, 44100, {440.0, 660.0}));
    std::vector<std::string> flacArguments = {"-s", "-f", "-o", dir.path("x.flac")};
    for (const std::string& tag : kTags) flacArguments.push_back("--tag=" + tag);
    std::vector<std::string> oggArguments = {"-Q", "-o", dir.path("x.ogg")};
    // oggenc has an option for each field and takes the value alone: "DATE=1997-09-22" becomes
    // "-d" and "1997-09-22". Matching the key together with its "=" keeps a key from matching a
    // longer one.
    for (const auto& [option, key] :
         {std::pair{"-a", "ARTIST"}, std::pair{"-l", "ALBUM"}, std::pair{"-d", "DATE"},
          std::pair{"-G", "GENRE"}, std::pair{"-t", "TITLE"}})
        for (const std::string& tag : kTags)
            if (tag.starts_with(std::string(key) + "="))
                oggArguments.insert(oggArguments.end(), {option, tag.substr(tag.find('=') + 1)});
    std::vector<std::string> opusArguments = {"--quiet"};
    for (const std::string& tag : tagArguments("--comment")) opusArguments.push_back(tag);
    const EncodedCase cases[] = {
        {"flac", "x.flac", flacArguments},
        {"oggenc", "x.ogg", oggArguments},
        {"opusenc", "x.opus", opusArguments},
    };
    int encoded = 0;
    for (const EncodedCase& c : cases) {
        const std::string program = programOnPath(c.encoder);
        if (program.empty()) continue;
        std::vector<std::string> command = {program};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        command.push_back(dir.path("in.wav"));
        // opusenc takes its output as the last argument, after the input; the other two were given
        // theirs with -o.
        if (std::string(c.encoder) == "opusenc") command.push_back(dir.path(c.file));
        const ProgramOutcome outcome = runProgram(command);
        ASSERT_EQ(outcome.exitCode, 0) << c.encoder << ": " << outcome.err;
        ++encoded;

        id3::FileSource source(dir.path(c.file).c_str());
        std::optional<flac::FlacTag> flacTag;
        std::optional<ogg::OggTag> oggTag;
        // Braces evaluate their members from left to right, so emplace has filled the optional
        // before seconds() is called on it. With parentheses that order would not be promised.
        const Reading reading = c.file.ends_with(".flac")
                                    ? Reading{&flacTag.emplace(source), flacTag->seconds()}
                                    : Reading{&oggTag.emplace(source, true), oggTag->seconds()};
        for (const auto& [id, text] :
             {std::pair{"performer", U"Björk"}, std::pair{"album", U"Homogenic"},
              std::pair{"year", U"1997-09-22"}, std::pair{"genre", U"Electronic"},
              std::pair{"title", U"Jóga"}}) {
            ASSERT_NE(reading.tag->findValue(id), nullptr) << c.encoder << " " << id;
            EXPECT_EQ(*reading.tag->findValue(id), id3::TagValue(T(text)))
                << c.encoder << " " << id;
        }
        ASSERT_TRUE(reading.seconds.has_value()) << c.encoder;
        // A millisecond is 44 samples at 44100 Hz, so counting even one 20 ms Opus frame too many
        // would fail.
        EXPECT_NEAR(*reading.seconds, 3.0, 0.001) << c.encoder;
    }
    // One encoder found is enough for the test to count as run.
    if (encoded == 0)
        GTEST_SKIP() << "no encoder installed (Debian: flac, vorbis-tools, opus-tools)";
}

}  // namespace
}  // namespace tunewright
