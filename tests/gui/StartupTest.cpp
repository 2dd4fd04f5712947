// Start-up: the main window, its icon from the working directory, and the About box's content.
#include <gtest/gtest.h>
#include <unistd.h>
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

namespace {

using tunewright::test::readFile;
using tunewright::test::TempDir;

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

class StartupTest : public testing::Test {
  protected:
    void TearDown() override { closeAllWindows(); }

    // Starts the program's main window in `dir` and returns it once it is on the screen.
    MyMiniFrame* startIn(const TempDir& dir) {
        WorkingDirectory cwd(dir.root());
        MyMiniFrame* frame = openMainWindow();
        EXPECT_TRUE(waitUntil([&] { return frame->IsShownOnScreen(); }));
        return frame;
    }

    TempDir dir;
    LogRecorder log;
};

TEST_F(StartupTest, MainWindowGetsTheIconFromTheWorkingDirectory) {
    std::filesystem::copy_file(TUNEWRIGHT_ICON_PATH, dir.path(kIconFile));
    MyMiniFrame* frame = startIn(dir);
    EXPECT_EQ(frame->GetTitle(), "Tunewright");
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_EQ(iconSizes(*frame), (std::set<int>{16, 32, 48}));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(StartupTest, MissingOrDamagedIconLeavesTheWindowWithoutIconAndSaysNothing) {
    for (const char* content : {static_cast<const char*>(nullptr), "", "not an icon at all"}) {
        SCOPED_TRACE(content ? "icon file holds '" + std::string(content) + "'" : "no icon file");
        std::filesystem::remove(dir.path(kIconFile));
        if (content) dir.file(kIconFile, content);

        MyMiniFrame* frame = startIn(dir);
        EXPECT_TRUE(frame->GetIcons().IsEmpty());
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Ready");
        EXPECT_TRUE(log.messages().empty()) << log.messages().front();
        closeAllWindows();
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

TEST(AboutInfo, NamesTheProgramItsVersionCopyrightAndWebSite) {
    const wxAboutDialogInfo info = makeAboutInfo();
    EXPECT_EQ(info.GetName(), "Tunewright");
    EXPECT_EQ(info.GetVersion(), "1.2");
    EXPECT_TRUE(info.HasCopyright());
    ASSERT_TRUE(info.HasWebSite());
    EXPECT_TRUE(info.GetWebSiteURL().StartsWith("https://"));
    EXPECT_EQ(info.GetWebSiteDescription(), info.GetWebSiteURL());
}

}  // namespace
