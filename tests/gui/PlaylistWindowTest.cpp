// The "Playlist" window: each of its settings, entered in the window and run from the main
// window, writes byte for byte the playlist tunewright-cli writes with the equal options.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filepicker.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "AppDriver.h"
#include "GuiDriver.h"
#include "GuiTestApp.h"
#include "MyMiniFrame.h"
#include "PlaylistFrame.h"
#include "ProgramRun.h"
#include "SampleLibrary.h"
#include "TempDir.h"

namespace {

using tunewright::test::readFile;
using tunewright::test::TempDir;

// One row of the comparison: what is set in the two windows and the command-line options that
// should mean the same. `name` becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct SameAsCli {
    const char* name;
    PlaylistChoices choices;
    SearchValues search;
    std::vector<std::string> options;  // of tunewright-cli
};

// Starts from the default choices, so a row states only what it changes. Lambdas without captures
// convert to the plain function pointer taken here.
PlaylistChoices with(void (*set)(PlaylistChoices&)) {
    PlaylistChoices c;
    set(c);
    return c;
}

// Artist and year are tested, at positions 1 and 3 with their comparisons at 6 and 8. Patterns
// match at the start of a value, so "197" accepts 1975 and rejects 1980.
const SearchValues kQueenOr1970s = {"", "Queen;Wings", "", "197",    "",
                                    "", "Equals",      "", "Equals", ""};

// Each row runs on its own copy of the sample library and with a fresh main window, so neither
// settings nor playlists carry over from one row to another.
class PlaylistWindowTest : public testing::TestWithParam<SameAsCli> {
  protected:
    void SetUp() override {
        writeSampleLibrary(library, "music");
        // A name only today's library selects.
        library.file("music/LOUD.MP3", readFile(library.path("music/queen.mp3")));
        // Playlists go beside the music folder, not into it, so the files written by one program
        // are not among those the other one searches.
        library.directory("lists");
        main = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
        ASSERT_TRUE(activate(*main));
    }
    void TearDown() override {
        closeAllWindows();
        testApp().forgetExitRequest();
    }

    void pasteInto(wxTextCtrl& box, const wxString& text) {
        // The box may belong to the main window or to the playlist window, so whichever holds it
        // is brought to the front before the click and the keys are sent.
        ASSERT_TRUE(activate(dynamic_cast<wxTopLevelWindow&>(*wxGetTopLevelParent(&box))));
        input.click(box);
        ASSERT_TRUE(waitUntil([&] { return focusedWindow() == &box; }));
        input.press('A', wxMOD_CONTROL);
        input.paste(text);
        ASSERT_TRUE(waitUntil([&] { return box.GetValue() == text; }));
    }

    // Opens the window from the menu, enters `choices` and presses its "OK".
    void enter(const PlaylistChoices& choices) {
        wxCommandEvent menu(wxEVT_MENU, ID_PLAYLIST);
        // The menu command is sent as an event and handled before this call returns, so the new
        // window can be looked up at once. Exactly one must be open, or it would be unclear which
        // one to fill in.
        main->ProcessWindowEvent(menu);
        const std::vector<PlaylistFrame*> open = openWindows<PlaylistFrame>();
        ASSERT_EQ(open.size(), 1u);
        PlaylistFrame& window = *open.front();
        ASSERT_TRUE(activate(window));
        EXPECT_FALSE(window.GetScreenRect().Intersects(main->GetScreenRect()));
        const auto check = [&](const char* name, bool value) {
            auto& box = *findNamed<wxCheckBox>(window, name);
            // A click toggles the box, so one that already has the wanted value has to be left
            // alone.
            if (box.GetValue() == value) return;
            input.click(box);
            EXPECT_TRUE(waitUntil([&] { return box.GetValue() == value; })) << name;
        };
        const auto choose = [&](const char* name, int selection) {
            auto& choice = *findNamed<wxChoice>(window, name);
            // SetSelection() sends no event. The window would not learn of the change, so the
            // event a person's choice would cause is built and sent by hand.
            choice.SetSelection(selection);
            wxCommandEvent chosen(wxEVT_CHOICE, choice.GetId());
            chosen.SetEventObject(&choice);
            chosen.SetInt(selection);
            choice.ProcessWindowEvent(chosen);
        };
        const auto type = [&](const char* name, const wxString& text) {
            auto& box = *findNamed<wxTextCtrl>(window, name);
            // Fields that already hold the wanted text are skipped, which spares the many rows
            // that leave a field at its default.
            if (box.GetValue() != text) pasteInto(box, text);
        };
        check("everyField", choices.everyField);
        choose("paths", static_cast<int>(choices.paths));
        // Mappings, like the seed below, are entered only after the choice that uses them. A row
        // that sets either one without that choice would not have it typed, and the comparison
        // with shown() would fail.
        if (choices.paths == PathForm::Mapped) type("mappings", choices.mappings);
        choose("order", choices.order);
        if (kOrders[choices.order] == tunewright::PlaylistOrder::Shuffle)
            type("seed", choices.seed);
        check("extended", choices.extended);
        check("unique", choices.unique);
        type("maxFiles", choices.maxFiles);
        type("maxSize", choices.maxSize);
        check("m3u8", choices.m3u8);
        check("modern", choices.modern);
        // Checked before OK so that a failure to enter a value is told apart from a failure to
        // hand it over, which the comparison after the window has closed would reveal.
        EXPECT_EQ(window.shown(), choices);
        clickAndWaitUntilClosed(input, window, ID_PLAYLIST_OK);
        EXPECT_EQ(main->GetPlaylistChoices(), choices);
    }

    // Runs the command-line program over the same music folder and returns the bytes of the
    // playlist it wrote to `out`.
    std::string fromCli(const std::vector<std::string>& options, const std::string& out) {
        std::vector<std::string> arguments = {TUNEWRIGHT_CLI, "-q", "-o", out};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(library.path("music"));
        const tunewright::test::ProgramOutcome outcome = tunewright::test::runProgram(arguments);
        // 3: written, with files it could not read (the library's link to nothing), as the
        // window's status says too.
        EXPECT_TRUE(outcome.exitCode == 0 || outcome.exitCode == 3)
            << outcome.exitCode << ": " << outcome.err;
        return readFile(out);
    }

    TempDir library;
    MyMiniFrame* main = nullptr;
    UserInput input;
};

TEST_P(PlaylistWindowTest, WritesTheBytesTheCommandLineWrites) {
    const SameAsCli& c = GetParam();
    const std::string extension = c.choices.m3u8 ? ".m3u8" : ".m3u";
    pasteInto(*findNamed<wxTextCtrl>(*main, "txtDirs"), library.path("music"));
    // The name is always entered with .m3u. For the rows that ask for m3u8, the OK of the playlist
    // window has to turn it into window.m3u8, so the output path must be in place before enter()
    // is called.
    pasteInto(*findNamed<wxFilePickerCtrl>(*main, "fbb")->GetTextCtrl(),
              library.path("lists/window.m3u"));
    storeSearchValues(*main, c.search);
    enter(c.choices);
    EXPECT_EQ(main->GetFilename(), wxString(library.path("lists/window" + extension)))
        << "the output name takes the extension chosen";

    // The playlist window had the focus until it closed, so the main window is activated again
    // before its button is clicked.
    ASSERT_TRUE(activate(*main));
    input.click(*main->FindWindow(ID_MAKE_M3U));
    wxStatusBar& status = *main->GetStatusBar();
    // Each row has a new main window, so its status is still "Ready" until this first run reports
    // something.
    ASSERT_TRUE(waitUntil([&] { return status.GetStatusText() != "Ready" && !main->IsRunning(); }));
    EXPECT_TRUE(status.GetStatusText().StartsWith("Wrote ")) << status.GetStatusText();

    const std::string window = readFile(library.path("lists/window" + extension));
    // Without this check two empty playlists would count as equal and the row would prove nothing.
    EXPECT_FALSE(window.empty());
    // The command line writes into the same folder with the same extension. Relative entries
    // depend on the folder, and the M3u8 row passes no option at all, so there the extension is
    // all that sets it apart.
    EXPECT_EQ(window, fromCli(c.options, library.path("lists/cli" + extension)));
}

// Each row differs from the defaults in one setting or a small group of them. The function at the
// end takes the test's name from the row, so a failure names the setting and not a number.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlaylistWindowTest,
    testing::Values(SameAsCli{"Defaults", {}, {}, {}},
                    SameAsCli{"AnyFieldPasses",
                              {},
                              kQueenOr1970s,
                              {"--artist", "Queen;Wings", "--year", "197"}},
                    SameAsCli{"EveryFieldPasses",
                              with([](PlaylistChoices& c) { c.everyField = true; }),
                              kQueenOr1970s,
                              {"--all", "--artist", "Queen;Wings", "--year", "197"}},
                    SameAsCli{"Relative",
                              with([](PlaylistChoices& c) { c.paths = PathForm::Relative; }),
                              {},
                              {"--relative"}},
                    SameAsCli{"Mapped",
                              with([](PlaylistChoices& c) {
                                  c.paths = PathForm::Mapped;
                                  // The box takes one mapping per line, and each line corresponds
                                  // to one --map option, in the same order.
                                  c.mappings = "/nowhere=/x\n/tmp=/mnt/share";
                              }),
                              {},
                              {"--map", "/nowhere=/x", "--map", "/tmp=/mnt/share"}},
                    SameAsCli{"ByPathExtended",
                              with([](PlaylistChoices& c) {
                                  // An index into kOrders: the rows pair 1 with "path", 2 with
                                  // "album" and 3 with shuffling.
                                  c.order = 1;
                                  c.extended = true;
                              }),
                              {},
                              {"--sort", "path", "--extended"}},
                    SameAsCli{"ByAlbumUniqueAtMostThree",
                              with([](PlaylistChoices& c) {
                                  c.order = 2;
                                  c.unique = true;
                                  c.maxFiles = "3";
                              }),
                              {},
                              {"--sort", "album", "--unique", "--max-files", "3"}},
                    SameAsCli{"ShuffledWithASeedAtMostASize",
                              with([](PlaylistChoices& c) {
                                  c.order = 3;
                                  // The fixed seed makes both programs shuffle alike. Without it
                                  // their orders could differ and the bytes could not be compared.
                                  // The size limit is then applied to the same sequence in both.
                                  c.seed = "7";
                                  c.maxSize = "2K";
                              }),
                              {},
                              {"--shuffle", "--seed", "7", "--max-size", "2K"}},
                    SameAsCli{"M3u8", with([](PlaylistChoices& c) { c.m3u8 = true; }), {}, {}},
                    SameAsCli{"TodaysLibrary",
                              with([](PlaylistChoices& c) { c.modern = true; }),
                              kQueenOr1970s,
                              {"--modern", "--artist", "Queen;Wings", "--year", "197"}}),
    [](const testing::TestParamInfo<SameAsCli>& info) { return std::string(info.param.name); });

TEST(PlaylistChoices, ChoicesThatCannotBeUsedAreNamed) {
    const struct {
        void (*set)(PlaylistChoices&);
        const char* message;
    } cases[] = {
        {[](PlaylistChoices& c) { c.maxFiles = "3x"; },
         "'Files at most' takes a whole number, not '3x'"},
        {[](PlaylistChoices& c) { c.maxSize = "1T"; },
         "'Size at most' takes bytes, or a number with K, M or G, not '1T'"},
        {[](PlaylistChoices& c) {
             // The seed is tried with shuffling chosen, the order that makes use of it.
             c.order = 3;
             c.seed = "-1";
         },
         "'Seed' takes a whole number, not '-1'"},
        {[](PlaylistChoices& c) { c.paths = PathForm::Mapped; },
         "Mapped paths need at least one FROM=TO"},
        {[](PlaylistChoices& c) {
             c.paths = PathForm::Mapped;
             // The first line is a valid mapping and the second has nothing before its "=". The
             // message has to quote only the line at fault.
             c.mappings = "/music=/x\n=/y";
         },
         "Mappings are FROM=TO with a FROM that is not empty, not '=/y'"},
    };
    for (const auto& c : cases) {
        tunewright::PlaylistRequest request;
        try {
            applyChoices(with(c.set), request);
            // Reached only if applyChoices() accepted the choices. An exception of another type is
            // not caught here, and GoogleTest reports it as a failure of the test.
            ADD_FAILURE() << "taken: " << c.message;
        } catch (const ChoiceError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Only .m3u and .m3u8 are exchanged for each other, as the flag asks. A name that already fits,
// another extension such as .txt, and an empty name stay as they are.
TEST(PlaylistChoices, TheOutputNameTakesTheExtensionChosen) {
    EXPECT_EQ(withPlaylistExtension("/l/all.m3u", true), "/l/all.m3u8");
    EXPECT_EQ(withPlaylistExtension("/l/all.m3u8", true), "/l/all.m3u8");
    EXPECT_EQ(withPlaylistExtension("/l/all.m3u8", false), "/l/all.m3u");
    EXPECT_EQ(withPlaylistExtension("/l/all.txt", true), "/l/all.txt");
    EXPECT_EQ(withPlaylistExtension("", false), "");
}

}  // namespace
