// tunewright-cli --modern: the playlists it writes beside the window's over a library of today's
// files, and the notes a run without it adds under -v.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FlacBytes.h"
#include "Mp4Bytes.h"
#include "OggBytes.h"
#include "PlaylistNames.h"
#include "ProgramRun.h"
#include "TagBytes.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;
using Arguments = std::vector<std::string>;

// A small library in which each song shows one difference or more between the two ways of reading,
// beside a song and a picture that both treat alike. GoogleTest builds the fixture anew for each
// test, so no test sees another's playlist.
class CliModern : public ::testing::Test {
  protected:
    CliModern() {
        // The year stands only in TDRC, the recording date of ID3v2.4, so --year finds it under
        // --modern alone.
        tree.file("music/dated.mp3",
                  tag(4, 0,
                      frame4("TPE1", text(3, "Björk")) + frame4("TDRC", text(3, "1997-09-22")) +
                          frame4("TCON", text(3, "Electronic"))) +
                      audio(300));
        // The genre is the bare number 17, which --modern reads as Rock and the window's rule as
        // the text "17".
        tree.file("music/bare.mp3",
                  tag(3, 0,
                      frame3("TPE1", text(0, "Queen")) + frame3("TYER", text(0, "1975")) +
                          frame3("TCON", text(0, "17"))) +
                      audio(300));
        // Kept out of the window's playlists by the capitals of its name, whatever its tag says.
        tree.file("music/LOUD.MP3",
                  tag(3, 0,
                      frame3("TPE1", text(0, "Wings")) + frame3("TYER", text(0, "1973")) +
                          frame3("TCON", text(0, "(17)"))) +
                      audio(300));
        // The name holds ".mp3" without ending in it: the window's rule takes the file, --modern
        // does not.
        tree.file("music/song.mp3.part",
                  tag(3, 0, frame3("TPE1", text(0, "Queen")) + frame3("TYER", text(0, "1977"))));
        // The plain case, with the year in TYER and the genre in words, which both ways read the
        // same.
        tree.file("music/plain.mp3",
                  tag(3, 0,
                      frame3("TPE1", text(0, "Abba")) + frame3("TYER", text(0, "1974")) +
                          frame3("TCON", text(0, "Pop"))) +
                      audio(300));
        tree.file("music/cover.jpg", "not a song");
        // Block type 4 is FLAC's Vorbis comment, and `true` marks the last metadata block. The
        // stream info gives 44100 * 125 samples at 44100 Hz, which makes 125 seconds.
        tree.file("music/tagged.flac",
                  flacFile(streamInfo(44100, 44100 * 125) +
                           block(4,
                                 vorbisComment("v", {"ARTIST=Queen", "TITLE=Tie Your Mother Down",
                                                     "DATE=1976-12-10", "GENRE=17"}),
                                 true)));
    }

    ProgramOutcome runCli(Arguments arguments) {
        arguments.insert(arguments.begin(), TUNEWRIGHT_CLI);
        return runProgram(arguments);
    }

    // Has to be declared before `music` and `out`: members are initialized in the order of their
    // declaration, and both ask the tree for a path.
    TempDir tree;
    const std::string music = tree.path("music");
    const std::string out = tree.path("out.m3u");
};

TEST_F(CliModern, WritesTodaysLibraryWhereTheWindowsRuleLeavesItOut) {
    using Names = std::vector<std::string>;
    // "1976$" matches the FLAC file although its date goes on with "-12-10", because the test sees
    // just the year. With --not-genre Rock the window's rule keeps bare.mp3, whose "17" is mere
    // text to it, and song.mp3.part, which has no genre; --modern drops the first for its genre
    // and the second for its name.
    const struct {
        Arguments options;
        Names window, modern;
    } cases[] = {
        {{},
         {"bare.mp3", "dated.mp3", "plain.mp3", "song.mp3.part"},
         {"LOUD.MP3", "bare.mp3", "dated.mp3", "plain.mp3", "tagged.flac"}},
        {{"--year", "1997"}, {}, {"dated.mp3"}},
        {{"--year", "197"},
         {"bare.mp3", "plain.mp3", "song.mp3.part"},
         {"LOUD.MP3", "bare.mp3", "plain.mp3", "tagged.flac"}},
        {{"--year", "1976$"}, {}, {"tagged.flac"}},
        {{"--genre", "Rock"}, {}, {"LOUD.MP3", "bare.mp3", "tagged.flac"}},
        {{"--not-genre", "Rock"},
         {"bare.mp3", "dated.mp3", "plain.mp3", "song.mp3.part"},
         {"dated.mp3", "plain.mp3"}},
        {{"--artist", "BJÖRK"}, {}, {"dated.mp3"}},
        {{"--artist", "björk"}, {"dated.mp3"}, {"dated.mp3"}},
        {{"--all", "--artist", "queen", "--year", "1975"}, {"bare.mp3"}, {"bare.mp3"}},
        {{"--all", "--artist", "QUEEN", "--title", "tie"}, {}, {"tagged.flac"}},
    };
    for (const auto& c : cases)
        for (const bool modern : {false, true}) {
            Arguments arguments = c.options;
            if (modern) arguments.push_back("--modern");
            arguments.insert(arguments.end(), {"-o", out, music});
            const ProgramOutcome outcome = runCli(arguments);
            const std::string shown = ::testing::PrintToString(arguments);
            EXPECT_EQ(outcome.exitCode, 0) << shown << outcome.err;
            EXPECT_EQ(outcome.err, "") << shown;  // silent on success, notes or not
            // The names are compared in order, and the rows list them by byte value, with capitals
            // before small letters.
            EXPECT_EQ(namesIn(readFile(out), music), modern ? c.modern : c.window) << shown;
        }
}

// Each kind of note once, under -v only, and never with --modern.
TEST_F(CliModern, VerboseRunsSayOnceWhatModernWouldKeep) {
    const std::string prefix = "tunewright-cli: ";
    // The two files are LOUD.MP3, for its case, and tagged.flac, for its format. This note needs
    // no test on a field, so each case below expects it.
    const std::string names =
        prefix + "2 files have an audio name in another case or format: see --modern\n";
    const std::string years =
        prefix + "1 file has a year only in its recording date: see --modern\n";
    // The one file is bare.mp3. LOUD.MP3 has its number in parentheses and is already counted by
    // its name.
    const std::string genres = prefix + "1 file has a genre given as a bare number: see --modern\n";
    // The notes of a run come in a fixed order: names, years, genres.
    const struct {
        Arguments options;
        std::string notes;
    } cases[] = {
        {{}, names},
        {{"--year", "1997"}, names + years},
        {{"--genre", "rock"}, names + genres},
        {{"--year", "1997", "--genre", "rock"}, names + years + genres},
        {{"--year", "1997", "--genre", "Pop"}, names + years},  // Pop was kept: nothing to say
        {{"--genre", "Jazz"}, names},  // "17" names no Jazz under --modern either
    };
    for (const auto& [options, notes] : cases) {
        Arguments arguments = options;
        arguments.insert(arguments.end(), {"-v", "-o", out, music});
        const ProgramOutcome verbose = runCli(arguments);
        const std::string shown = ::testing::PrintToString(arguments);
        EXPECT_EQ(verbose.exitCode, 0) << shown;
        const std::size_t first = verbose.err.find(notes);
        EXPECT_NE(first, std::string::npos) << shown << verbose.err;
        // Under -v other lines may come before the notes, but nothing may follow them.
        EXPECT_TRUE(verbose.err.ends_with(notes)) << shown << verbose.err;
        // Once: no other note of --modern before them.
        EXPECT_EQ(verbose.err.find("--modern"), verbose.err.find(notes) + notes.find("--modern"))
            << shown << verbose.err;

        // The rest of the command stays the same, -v included, so the switch alone has to account
        // for the missing notes.
        arguments.insert(arguments.begin(), "--modern");
        const ProgramOutcome modern = runCli(arguments);
        EXPECT_EQ(modern.exitCode, 0) << shown;
        EXPECT_EQ(modern.err.find("--modern"), std::string::npos) << shown << modern.err;
    }
}

// The length of a FLAC file is STREAMINFO's: 125 s.
TEST_F(CliModern, ExtendedPlaylistsGiveAFlacFilesLength) {
    // --all asks for both tests to hold, which leaves out bare.mp3: its artist is Queen too, but
    // it has no title. "-o -" sends the playlist to standard output, where it can be compared
    // whole.
    const ProgramOutcome outcome = runCli({"--modern", "--extended", "--artist", "Queen", "--title",
                                           "Tie", "--all", "-o", "-", music});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "#EXTM3U\n#EXTINF:125,Queen - Tie Your Mother Down\n" + music + "/tagged.flac\n");
}

// Ogg Vorbis (.ogg), Opus (.opus) and Ogg FLAC (.oga): their tags tested, their lengths from the
// last page, and nothing of them without the switch.
TEST(CliModernOgg, ReadsEachCodecsTagAndLength) {
    TempDir tree;
    // The comment without any wrapping; each of the three codecs below puts its own header around
    // it.
    const auto comment = [](const std::string& artist) {
        return vorbisComment("v", {"ARTIST=" + artist, "TITLE=Song"});
    };
    // Flag 4 marks the last page of an Ogg stream, and its granule position tells how many samples
    // the stream has by then.
    const auto end = [](std::int64_t granule) { return oggPage(4, granule, 1, {"audio"}); };
    // A Vorbis comment packet begins with the byte 3 and "vorbis" and ends with a framing bit, the
    // "\x01". The length is 44100 * 61 / 44100 = 61 seconds.
    tree.file("music/a.ogg", oggPage(2, 0, 1, {vorbisIdentification(44100)}) +
                                 oggPage(0, 0, 1, {"\x03vorbis" + comment("Abba") + "\x01"}) +
                                 end(44100 * 61));
    // Opus counts granules at 48000 a second whatever the input rate was, and includes the 312
    // samples of pre-skip. These have to be taken off before dividing: 48000 * 200 / 48000 = 200
    // seconds.
    tree.file("music/b.opus", oggPage(2, 0, 1, {opusHead(312)}) +
                                  oggPage(0, 0, 1, {"OpusTags" + comment("ABBA Tribute")}) +
                                  end(48000 * 200 + 312));
    // In Ogg FLAC the comment packet is an ordinary FLAC metadata block of type 4. The rate comes
    // from the first page: 96000 * 3 / 96000 = 3 seconds.
    tree.file("music/c.oga", oggPage(2, 0, 1, {flacMappingHead(96000)}) +
                                 oggPage(0, 0, 1, {block(4, comment("abba"), true)}) +
                                 end(96000 * 3));
    // A file that cannot be read as Ogg has no artist to match. It is left out, and the run still
    // succeeds.
    tree.file("music/d.ogg", "not Ogg at all");
    Arguments arguments = {TUNEWRIGHT_CLI, "--modern", "--extended", "--sort", "path",
                           "--artist",     "abba",     "-o",         "-",      tree.path("music")};
    const ProgramOutcome modern = runProgram(arguments);
    EXPECT_EQ(modern.exitCode, 0) << modern.err;
    const std::string music = tree.path("music") + "/";
    // "abba" also finds "ABBA Tribute": the pattern may match a part of the artist in any case,
    // while the line shows the tag's own spelling.
    EXPECT_EQ(modern.out, "#EXTM3U\n#EXTINF:61,Abba - Song\n" + music + "a.ogg\n" +
                              "#EXTINF:200,ABBA Tribute - Song\n" + music + "b.opus\n" +
                              "#EXTINF:3,abba - Song\n" + music + "c.oga\n");
    // Takes out "--modern", which has to stay second in the list above for this to work.
    arguments.erase(arguments.begin() + 1);
    const ProgramOutcome window = runProgram(arguments);
    EXPECT_EQ(window.exitCode, 0) << window.err;
    EXPECT_EQ(window.out, "#EXTM3U\n");
}

// .m4a and .m4b: the items of moov/udta/meta/ilst and mvhd's length, moov first or last;
// .mp4a stays ID3, as the window reads it.
TEST(CliModernMp4, ReadsTheItemsAndLength) {
    TempDir tree;
    const auto moov = [](const std::string& artist, std::uint32_t seconds) {
        // The time scale is 1000 units a second, so 185 seconds are stored as 185000. "\xA9" is a
        // literal of its own because the 'A' of "ART" is a hex digit and would be read as part of
        // the escape.
        return box("moov", timeHeader("mvhd", 1000, seconds * 1000) + udta(item("\xA9"
                                                                                "ART",
                                                                                artist) +
                                                                           item("\xA9"
                                                                                "nam",
                                                                                "Song")));
    };
    const std::string ftyp = box("ftyp", "M4A mp42");
    tree.file("music/a.m4a", ftyp + moov("Abba", 185) + box("mdat", std::string(2000, 'a')));
    // Here moov comes after 70000 bytes of audio, so the reader has to step over mdat to reach it.
    // The capitals in the name test the extension's case as well.
    tree.file("music/b.M4B", ftyp + box("mdat", std::string(70000, 'a')) + moov("ABBA", 3600));
    // Its items do name the artist, but a .mp4a is searched for an ID3 tag, so the test on the
    // artist finds nothing.
    tree.file("music/c.mp4a", ftyp + moov("Abba", 10));  // no ID3 tag
    const std::string music = tree.path("music") + "/";
    const ProgramOutcome modern =
        runProgram({TUNEWRIGHT_CLI, "--modern", "--extended", "--sort", "path", "--artist", "abba",
                    "-o", "-", tree.path("music")});
    EXPECT_EQ(modern.exitCode, 0) << modern.err;
    EXPECT_EQ(modern.out, "#EXTM3U\n#EXTINF:185,Abba - Song\n" + music + "a.m4a\n" +
                              "#EXTINF:3600,ABBA - Song\n" + music + "b.M4B\n");
}

// WAV and AIFF: the ID3 tag in their chunk, tested under --modern; no tag without a chunk.
TEST(CliModernChunks, TestTheTagInTheId3Chunk) {
    TempDir tree;
    const std::string queen = tag(3, 0, frame3("TPE1", text(0, "Queen")));
    // RIFF stores sizes with the low byte first, so 6 becomes 06 00 00 00; AIFF stores them with
    // the high byte first, hence bigEndian further down.
    const auto little = [](std::size_t n) {
        std::string bytes;
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
        return bytes;
    };
    const std::string data = "data" + little(6) + "abcdef";
    const std::string id3 = "id3 " + little(queen.size()) + queen;
    // The size after "RIFF" counts what follows it: 4 bytes for "WAVE" and then the chunks with
    // their headers. The data chunk takes 4 + 4 + 6 = 14, so c.wav, which has no other, says 18.
    tree.file("music/a.wav", "RIFF" + little(4 + data.size() + id3.size()) + "WAVE" + data + id3);
    // The chunk is named "ID3 " in capitals here and "id3 " in the WAV file; both spellings have
    // to be found.
    const std::string aiffChunk = "ID3 " + bigEndian(queen.size(), 4) + queen;
    tree.file("music/b.AIF", "FORM" + bigEndian(4 + aiffChunk.size(), 4) + "AIFF" + aiffChunk);
    tree.file("music/c.wav", "RIFF" + little(4 + data.size()) + "WAVE" + data);
    const ProgramOutcome modern = runProgram({TUNEWRIGHT_CLI, "--modern", "--sort", "path",
                                              "--artist", "queen", "-o", "-", tree.path("music")});
    EXPECT_EQ(modern.exitCode, 0) << modern.err;
    const std::string music = tree.path("music") + "/";
    EXPECT_EQ(modern.out, music + "a.wav\n" + music + "b.AIF\n");
}

TEST_F(CliModern, HelpDescribesTheSwitch) {
    const ProgramOutcome help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Only these words are looked for, so the description around them can be reworded without
    // touching the test.
    for (const char* said : {"--modern", ".flac", ".aiff", "BJÖRK"})
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
}

}  // namespace
}  // namespace tunewright
