// The settings the main window keeps from one start to the next: where they live, what they hold
// byte for byte, a restart that finds them, and a broken file named once and replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/filepicker.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "AppDriver.h"
#include "GuiDriver.h"
#include "GuiTestApp.h"
#include "MyMiniFrame.h"
#include "SettingsFile.h"
#include "Startup.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using tunewright::test::readFile;
using tunewright::test::TempDir;

TEST(SettingsFolder, FollowsTheXdgRules) {
    // Both values are passed in as arguments, so the test leaves the process environment alone. An
    // empty or relative first value counts as unset and falls back to .config under the home
    // folder; an absolute one is enough without a home. With neither usable there is no folder at
    // all.
    const struct {
        const char* xdgConfigHome;
        const char* home;
        std::optional<std::string> folder;
    } cases[] = {
        {"/cfg", "/home/me", "/cfg/tunewright"},
        {nullptr, "/home/me", "/home/me/.config/tunewright"},
        {"", "/home/me", "/home/me/.config/tunewright"},
        {"relative/cfg", "/home/me", "/home/me/.config/tunewright"},
        {"/cfg", nullptr, "/cfg/tunewright"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "relative", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsFolder(c.xdgConfigHome, c.home), c.folder)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << ", "
            << (c.home ? c.home : "(unset)");
}

// Values that a line-based settings file could easily spoil: leading and trailing spaces, quotes,
// a backslash, a tab, a line break inside the mappings, and the characters =, #, ; and [ that such
// files give a meaning to. FromUTF8 keeps the é independent of the locale the test runs in.
RememberedSettings awkwardSettings() {
    RememberedSettings s;
    s.directories = wxString::FromUTF8("/music/Beyoncé;/music/ leading space;/x=y #z [w]\\v");
    s.output = wxString::FromUTF8("/lists/\"quoted\" all.m3u ");
    s.playlist.everyField = true;
    s.playlist.paths = PathForm::Mapped;
    s.playlist.mappings = "/music=/mnt/music\n/old=";
    s.playlist.order = 3;
    s.playlist.seed = "42";
    s.playlist.unique = true;
    s.playlist.maxSize = "700M";
    s.playlist.m3u8 = true;
    s.playlist.modern = true;
    s.search = {"a(b;c", "Queen;Wings", "", " 197", "Rock\tPop", "", "Equals", "", "", "Is Not"};
    return s;
}

TEST(SettingsFile, KeepsEveryValueAsItWasInAFolderForTheUserAlone) {
    // The test makes neither "config" nor "tunewright" itself, so load() has to cope with a
    // missing folder and save() has to create it.
    TempDir home;
    const SettingsFile file(home.path("config/tunewright"));
    EXPECT_EQ(file.load(), RememberedSettings{}) << "no file yet: the window's defaults";

    file.save(awkwardSettings());
    EXPECT_EQ(file.load(), awkwardSettings());
    struct stat info {};
    ASSERT_EQ(::stat(home.path("config/tunewright").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions, compared exactly: one extra
    // bit for group or others fails.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(file.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // An output path that was never given stays absent; an erased one stays empty.
    RememberedSettings erased;
    erased.output = wxString();
    // Each save goes over the file of the one before. The defaults come right after the awkward
    // values, so a value that save() failed to clear would come back in load().
    for (const RememberedSettings& s : {RememberedSettings{}, erased}) {
        file.save(s);
        EXPECT_EQ(file.load(), s);
    }
    int entries = 0;
    for ([[maybe_unused]] const fs::directory_entry& e :
         fs::directory_iterator(home.path("config/tunewright")))
        ++entries;
    EXPECT_EQ(entries, 1) << "a temporary file was left beside the settings";
}

TEST(SettingsFile, ABrokenFileIsAnErrorThatNamesIt) {
    // Each content is refused for its own reason. The first has a proper group and format number,
    // so only its 0xE9 byte can be at fault; the third is well formed apart from the number 7.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not UTF-8", std::string("[Tunewright]\nFormat=1\n[Window]\nDirectories=caf\xe9\n")},
        {"another program's", "[General]\nvolume=3\n"},
        {"a later format", "[Tunewright]\nFormat=7\n"},
        {"a broken group", "[Tunewright\nFormat=1\n"},
    };
    for (const auto& c : cases) {
        TempDir home;
        home.file("tunewright/settings.ini", c.bytes);
        const SettingsFile file(home.path("tunewright"));
        try {
            (void)file.load();
            ADD_FAILURE() << c.what << ": read as settings";
        } catch (const SettingsError& e) {
            // Only the start of the message is fixed, up to the colon after the path; the reason
            // that follows may be worded freely.
            EXPECT_TRUE(std::string(e.what()).starts_with("Cannot read " + file.path() + ": "))
                << c.what << ": " << e.what();
        }
    }
}

// Plays a restart inside one process: quit() closes the main window, and start() opens another
// with a new SettingsFile on the same folder, so the values have to travel through the disk.
class SettingsRestartTest : public testing::Test {
  protected:
    void TearDown() override {
        closeAllWindows();
        testApp().forgetExitRequest();
    }

    MyMiniFrame* start() {
        // Inside this class settingsFolder is the member below, which hides the function of the
        // same name tested above.
        MyMiniFrame* frame = openMainWindow(IconSources{}, SettingsFile(settingsFolder));
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a pointer cannot do.
        EXPECT_TRUE(activate(*frame));
        return frame;
    }
    void quit(MyMiniFrame* frame) {
        // Returns only once the window is gone, so a following start() does not overlap with it.
        // The exit request that closing leaves behind is then cleared for the next window.
        clickAndWaitUntilClosed(input, *frame, ID_QUIT);
        testApp().forgetExitRequest();
    }
    static wxString status(MyMiniFrame* frame) { return frame->GetStatusBar()->GetStatusText(); }
    static wxTextCtrl& directories(MyMiniFrame* frame) {
        return *findNamed<wxTextCtrl>(*frame, "txtDirs");
    }
    static wxTextCtrl& output(MyMiniFrame* frame) {
        return *findNamed<wxFilePickerCtrl>(*frame, "fbb")->GetTextCtrl();
    }

    TempDir home;
    // Initialised from home, so it must stay declared after it.
    const std::string settingsFolder = home.path("tunewright");
    UserInput input;
};

TEST_F(SettingsRestartTest, WhatWasTypedIsThereAfterARestart) {
    MyMiniFrame* first = start();
    retype(input, directories(first), "/music/a;/music/b");
    retype(input, output(first), "/lists/all.m3u");
    first->SetSearchValues("", "Queen", "", "", "", "", "Equals", "", "", "");
    quit(first);

    MyMiniFrame* second = start();
    // "Ready" shows that the file was read without complaint; a failed load would be named here
    // instead.
    EXPECT_EQ(status(second), "Ready");
    EXPECT_EQ(directories(second).GetValue(), "/music/a;/music/b");
    EXPECT_EQ(output(second).GetValue(), "/lists/all.m3u");
    EXPECT_EQ(second->GetFilename(), std::optional<wxString>("/lists/all.m3u"));
    EXPECT_EQ(second->GetSearchValues(),
              (SearchValues{"", "Queen", "", "", "", "", "Equals", "", "", ""}));
}

TEST_F(SettingsRestartTest, ABrokenFileIsNamedOnceAndReplaced) {
    // The garbage is given with its length, 4, because it holds a zero byte that would otherwise
    // end the string after two.
    const struct {
        const char* what;
        std::function<void(const TempDir&)> make;
        bool namedAgain;  // a folder in its place cannot be replaced by a file
    } cases[] = {
        {"garbage",
         [](const TempDir& d) { d.file("tunewright/settings.ini", std::string("\xff\xfe\0x", 4)); },
         false},
        {"a folder in its place",
         [](const TempDir& d) { d.directory("tunewright/settings.ini/inside"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before leaves its settings.ini behind, which would stand in the way of the
        // folder that the second case makes under that name.
        fs::remove_all(settingsFolder);
        c.make(home);
        MyMiniFrame* first = start();
        const wxString named = "Cannot read " + settingsFolder + "/settings.ini: ";
        EXPECT_TRUE(status(first).StartsWith(named)) << status(first);
        EXPECT_EQ(directories(first).GetValue(), "");
        EXPECT_EQ(first->GetFilename(), std::nullopt);
        // Nothing was typed, so quitting an untouched window must be enough to replace the
        // garbage; otherwise the second start would name it again.
        quit(first);

        MyMiniFrame* second = start();
        EXPECT_EQ(status(second).StartsWith(named), c.namedAgain) << status(second);
        quit(second);
    }
}

}  // namespace
