// Tag tests set in the options window with real input, then a run from the main window over a
// small tagged library.
#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "AppDriver.h"
#include "GuiTestApp.h"
#include "TagBytes.h"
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
        library.file("music/queen.mp3",
                     tag(3, 0,
                         frame3("TPE1", text(0, "Queen")) + frame3("TYER", text(0, "1975")) +
                             frame3("TCON", text(0, "(17)"))) +
                         audio(64));
        library.file("music/wings.mp3",
                     tag(3, 0, frame3("TPE1", text(0, "Wings")) + frame3("TYER", text(0, "1973"))) +
                         audio(64));
        library.file("music/abba.mp3",
                     tag(3, 0, frame3("TPE1", text(0, "ABBA")) + frame3("TYER", text(0, "1976"))) +
                         audio(64));
        library.file("music/untagged.mp3", audio(64));
        library.file("music/cover.jpg", "not audio");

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
        EXPECT_TRUE(waitUntil([&] {
            return !status.GetStatusText().empty() && status.GetStatusText() != "Working";
        }));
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
    EXPECT_EQ(run(), "Wrote file to " + playlist);
    EXPECT_EQ(linesOf(readFile(playlist)),
              (std::multiset<std::string>{song("queen.mp3"), song("wings.mp3")}));

    setTest(TagField::Artist, "Queen;wings", "");
    EXPECT_EQ(run(), "Wrote file to " + playlist);
    EXPECT_EQ(linesOf(readFile(playlist)),
              (std::multiset<std::string>{song("queen.mp3"), song("wings.mp3"), song("abba.mp3"),
                                          song("untagged.mp3")}));
}

TEST_F(FilteredRunTest, AnyPassingFieldAdmitsAFile) {
    setTest(TagField::Year, "197[56]", "Equals");
    setTest(TagField::Genre, "Rock", "Is Not");
    EXPECT_EQ(run(), "Wrote file to " + playlist);
    // Queen passes by year; Wings, ABBA and the untagged file by their genre ("None").
    EXPECT_EQ(linesOf(readFile(playlist)),
              (std::multiset<std::string>{song("queen.mp3"), song("wings.mp3"), song("abba.mp3"),
                                          song("untagged.mp3")}));

    setTest(TagField::Genre, "Rock", "Equals");
    EXPECT_EQ(run(), "Wrote file to " + playlist);
    EXPECT_EQ(linesOf(readFile(playlist)),
              (std::multiset<std::string>{song("queen.mp3"), song("abba.mp3")}));
}

TEST_F(FilteredRunTest, InvalidPatternIsNamedAndLeavesThePlaylistAsItWas) {
    library.file("all.m3u", "/earlier/run.mp3\n");
    setTest(TagField::Artist, "a(", "Equals");
    EXPECT_EQ(run(), "Invalid Artist pattern 'a(': missing closing parenthesis at offset 2");
    EXPECT_EQ(readFile(playlist), "/earlier/run.mp3\n");
}

}  // namespace
