// Tag tests set in the options window with real input, then a run from the main window over the
// sample library.
#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "AppDriver.h"
#include "GuiTestApp.h"
#include "SampleLibrary.h"
#include "TempDir.h"

namespace {

using tunewright::TagField;
using namespace tunewright::test;

// The playlist's lines as a set: files of one directory come in the file system's order.
std::multiset<std::string> linesOf(const std::string& playlist) {
    EXPECT_TRUE(playlist.empty() || playlist.back() == '\n') << "the last line ends with LF";
    std::multiset<std::string> lines;
    std::istringstream in(playlist);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

class FilteredRunTest : public testing::Test {
  protected:
    void SetUp() override {
        writeSampleLibrary(library, "music");

        main = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
        ASSERT_TRUE(activate(*main));
        retype(input, *findNamed<wxTextCtrl>(*main, "txtDirs"), library.path("music"));
        retype(input, *findNamed<wxFilePickerCtrl>(*main, "fbb")->GetTextCtrl(), playlist);
    }
    void TearDown() override {
        closeAllWindows();
        testApp().forgetExitRequest();
    }

    // Sets one field's test in a newly opened options window and presses its "OK".
    void setTest(TagField field, const wxString& patterns, const wxString& comparison) {
        OptionsWindow options = openOptionsFromMenu(*main, input);
        ASSERT_TRUE(options.frame);
        retype(input, options.text(field), patterns);
        retype(input, options.combo(field), comparison);
        clickAndWaitUntilClosed(input, *options.frame, ID_OPTIONS_OK);
    }

    // Clicks the main window's "OK" and waits for the run's last status.
    wxString run() {
        wxStatusBar& status = *main->GetStatusBar();
        status.SetStatusText("");
        EXPECT_TRUE(activate(*main));
        input.click(*main->FindWindow(ID_MAKE_M3U));
        EXPECT_TRUE(
            waitUntil([&] { return !status.GetStatusText().empty() && !main->IsRunning(); }));
        return status.GetStatusText();
    }

    std::string song(const std::string& name) const { return library.path("music/" + name); }

    TempDir library;
    const std::string playlist = library.path("all.m3u");
    MyMiniFrame* main = nullptr;
    UserInput input;
};

TEST_F(FilteredRunTest, ArtistTestKeepsMatchingFilesAndEmptyComparisonTurnsItOff) {
    setTest(TagField::Artist, "Queen;wings", "Equals");
    EXPECT_EQ(run(), "Wrote 4 files to " + playlist + "; could not open 1 file");
    EXPECT_EQ(linesOf(readFile(playlist)),
              (std::multiset<std::string>{song("queen.mp3"), song("wings.mp3"), song("both.mp3"),
                                          song("v1/queen-v1.mp3")}));

    setTest(TagField::Artist, "Queen;wings", "");
    EXPECT_EQ(run(), "Wrote 8 files to " + playlist);
    EXPECT_EQ(linesOf(readFile(playlist)),
              (std::multiset<std::string>{song("queen.mp3"), song("wings.mp3"), song("both.mp3"),
                                          song("v1/queen-v1.mp3"), song("untagged.mp3"),
                                          song("bad/not-utf8.mp3"), song("bad/short.mp3"),
                                          song("bad/dangling.mp3")}));
}

TEST_F(FilteredRunTest, AnyPassingFieldAdmitsAFile) {
    setTest(TagField::Year, "197[57]", "Equals");
    setTest(TagField::Genre, "Rock", "Is Not");
    EXPECT_EQ(run(), "Wrote 8 files to " + playlist + "; could not open 1 file");
    // Queen passes by year; every other file by its genre: Pop, or "None" where there is none.
    EXPECT_EQ(linesOf(readFile(playlist)),
              (std::multiset<std::string>{song("queen.mp3"), song("wings.mp3"), song("both.mp3"),
                                          song("v1/queen-v1.mp3"), song("untagged.mp3"),
                                          song("bad/not-utf8.mp3"), song("bad/short.mp3"),
                                          song("bad/dangling.mp3")}));

    setTest(TagField::Genre, "Rock", "Equals");
    EXPECT_EQ(run(), "Wrote 2 files to " + playlist + "; could not open 1 file");
    // The ID3v1 song (1977, Pop) passes by its year alone.
    EXPECT_EQ(linesOf(readFile(playlist)),
              (std::multiset<std::string>{song("queen.mp3"), song("v1/queen-v1.mp3")}));
}

TEST_F(FilteredRunTest, InvalidPatternIsNamedAndLeavesThePlaylistAsItWas) {
    library.file("all.m3u", "/earlier/run.mp3\n");
    setTest(TagField::Artist, "a(", "Equals");
    EXPECT_EQ(run(), "Invalid Artist pattern 'a(': missing closing parenthesis at offset 2");
    EXPECT_EQ(readFile(playlist), "/earlier/run.mp3\n");
}

}  // namespace
