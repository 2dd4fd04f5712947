// Start-up: the main window, its icon (from the working directory, else the installed one), and
// the About box's content.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/imagbmp.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdint>
#include <filesystem>
#include <set>

#include "AboutInfo.h"
#include "AppIcon.h"
#include "GuiDriver.h"
#include "MyMiniFrame.h"
#include "Startup.h"
#include "TempDir.h"

using tunewright::test::readFile;
using tunewright::test::TempDir;

namespace {

// Collects every message logged while it is installed.
class LogRecorder : public wxLog {
  public:
    LogRecorder() : previous_(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(previous_); }
    const std::vector<wxString>& messages() const { return messages_; }

  protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
        messages_.push_back(message);
    }

  private:
    wxLog* previous_;
    std::vector<wxString> messages_;
};

// Runs the test from another working directory, where the program looks for its icon.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::filesystem::path& dir)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

std::set<int> iconSizes(const wxTopLevelWindow& window) {
    std::set<int> sizes;
    const wxIconBundle& icons = window.GetIcons();
    for (std::size_t i = 0; i < icons.GetIconCount(); ++i) {
        const wxIcon icon = icons.GetIconByIndex(i);
        EXPECT_EQ(icon.GetWidth(), icon.GetHeight());
        sizes.insert(icon.GetWidth());
    }
    return sizes;
}

// Writes an ICO holding one square image of `size` px, an icon told apart from the program's.
void writeIcon(const std::string& path, int size) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) {
        wxImage::AddHandler(new wxICOHandler);
    }
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), 0x2f, 0x5d, 0x8a);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_ICO)) << path;
}

class StartupTest : public testing::Test {
  protected:
    void TearDown() override { closeAllWindows(); }

    // Starts the program's main window in `dir` with the icon sources `icons` and returns it
    // once it is on the screen.
    MyMiniFrame* startIn(const TempDir& dir, const IconSources& icons) {
        WorkingDirectory cwd(dir.root());
        MyMiniFrame* frame = openMainWindow(icons);
        EXPECT_TRUE(waitUntil([&] { return frame->IsShownOnScreen(); }));
        return frame;
    }

    // The program's sources, with the installed ICO in `installed` and no icon theme, so that
    // what is installed on this machine plays no part.
    IconSources sources() const { return {kIconFile, installed.path(kIconFile), ""}; }

    TempDir dir;
    TempDir installed;
    LogRecorder log;
};

TEST_F(StartupTest, MainWindowGetsTheIconFromTheWorkingDirectory) {
    std::filesystem::copy_file(TUNEWRIGHT_ICON_PATH, dir.path(kIconFile));
    writeIcon(installed.path(kIconFile), 24);
    MyMiniFrame* frame = startIn(dir, sources());
    EXPECT_EQ(frame->GetTitle(), "Tunewright");
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_EQ(iconSizes(*frame), (std::set<int>{16, 32, 48}));
    EXPECT_TRUE(log.messages().empty());
}

// What a folder may hold instead of a usable icon: nothing, an empty file, or a file that is no
// ICO.
const char* const kNoUsableIcon[] = {nullptr, "", "not an icon at all"};

std::string describe(const char* iconContent) {
    return iconContent ? "icon file holds '" + std::string(iconContent) + "'" : "no icon file";
}

void placeIcon(const TempDir& dir, const char* content) {
    std::filesystem::remove(dir.path(kIconFile));
    if (content) dir.file(kIconFile, content);
}

TEST_F(StartupTest, WithoutAUsableIconInTheWorkingDirectoryTheInstalledOneIsTaken) {
    writeIcon(installed.path(kIconFile), 24);
    for (const char* content : kNoUsableIcon) {
        SCOPED_TRACE(describe(content));
        placeIcon(dir, content);

        MyMiniFrame* frame = startIn(dir, sources());
        EXPECT_EQ(iconSizes(*frame), (std::set<int>{24}));
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Ready");
        EXPECT_TRUE(log.messages().empty()) << log.messages().front();
        closeAllWindows();
    }
}

TEST_F(StartupTest, WithoutAnyIconTheWindowRunsWithoutOneAndSaysNothing) {
    // The theme name is one no icon theme has: the lookup itself must stay silent.
    const IconSources noTheme = sources();
    const IconSources unknownThemeIcon = {kIconFile, installed.path(kIconFile),
                                          "tunewright-test-no-such-icon"};
    for (const char* installedContent : kNoUsableIcon) {
        for (const char* content : kNoUsableIcon) {
            for (const IconSources* icons : {&noTheme, &unknownThemeIcon}) {
                SCOPED_TRACE("installed " + describe(installedContent) + ", working directory " +
                             describe(content) + ", theme icon '" + icons->themeName.ToStdString() +
                             "'");
                placeIcon(installed, installedContent);
                placeIcon(dir, content);

                MyMiniFrame* frame = startIn(dir, *icons);
                EXPECT_TRUE(frame->GetIcons().IsEmpty());
                EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Ready");
                EXPECT_TRUE(log.messages().empty()) << log.messages().front();
                closeAllWindows();
            }
        }
    }
}

// The committed icon holds the three sizes a desktop asks for.
TEST(IconFile, HoldsSixteenThirtyTwoAndFortyEightPixelImages) {
    const std::string ico = readFile(TUNEWRIGHT_ICON_PATH);
    ASSERT_GE(ico.size(), 6u);
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(ico.at(i)); };
    EXPECT_EQ(byte(2) | byte(3) << 8, 1) << "an ICO, not a cursor";
    const int count = byte(4) | byte(5) << 8;
    std::set<int> sizes;
    for (int i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(byte(entry), byte(entry + 1)) << "square images";
        sizes.insert(byte(entry));
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32, 48}));
}

TEST(AboutInfo, NamesTheProgramItsVersionCopyrightAndManualButNoAddressThatLeadsNowhere) {
    const wxAboutDialogInfo info = makeAboutInfo();
    EXPECT_EQ(info.GetName(), "Tunewright");
    EXPECT_EQ(info.GetVersion(), "1.2");
    EXPECT_TRUE(info.HasCopyright());
    EXPECT_TRUE(info.GetDescription().Contains("man tunewright"));
    EXPECT_FALSE(info.HasWebSite());
    for (const wxString& text : {info.GetDescription(), info.GetCopyright()})
        EXPECT_FALSE(text.Contains("example")) << text;
}

}  // namespace
