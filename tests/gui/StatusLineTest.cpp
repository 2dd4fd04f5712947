// The main window's status line on a real display: a text too long for it loses its middle, so
// that what happened (the start) and why (the end) both show, and its tooltip holds it whole; a
// folder whose name is not UTF-8 is named with its bad bytes escaped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filepicker.h>
#include <wx/image.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>

#include "AppDriver.h"
#include "ChildProcess.h"
#include "GtkProbes.h"
#include "GuiDriver.h"
#include "GuiTestApp.h"
#include "MyMiniFrame.h"
#include "TempDir.h"

namespace {

using tunewright::test::TempDir;

// The status bar as the display shows it, after every pending repaint. (A screen DC would give
// the first picture it took, again and again.)
wxImage pictureOf(wxStatusBar& bar) {
    runEventsFor(100ms);
    const wxSize size = bar.GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC shown(&bar);
    memory.Blit(0, 0, size.x, size.y, &shown, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool sameColumn(const wxImage& a, int xa, const wxImage& b, int xb) {
    for (int y = 0; y < a.GetHeight(); ++y) {
        if (a.GetRed(xa, y) != b.GetRed(xb, y) || a.GetGreen(xa, y) != b.GetGreen(xb, y) ||
            a.GetBlue(xa, y) != b.GetBlue(xb, y)) {
            return false;
        }
    }
    return true;
}

// The first and last column where a picture of the bar holding text differs from the empty bar.
struct Ink {
    int first = 0;
    int last = 0;
    int width() const { return last - first + 1; }
};
std::optional<Ink> inkOf(const wxImage& text, const wxImage& empty) {
    std::optional<Ink> ink;
    for (int x = 0; x < text.GetWidth(); ++x) {
        if (sameColumn(text, x, empty, x)) continue;
        if (!ink) ink = Ink{x, x};
        ink->last = x;
    }
    return ink;
}

// Whether `part`'s ink shows in `whole` from column `at` on, pixel for pixel.
bool showsAt(const wxImage& whole, int at, const wxImage& part, const Ink& partInk) {
    if (at < 0 || at + partInk.width() > whole.GetWidth()) return false;
    for (int i = 0; i < partInk.width(); ++i) {
        if (!sameColumn(whole, at + i, part, partInk.first + i)) return false;
    }
    return true;
}

class StatusLineTest : public testing::Test {
  protected:
    void SetUp() override {
        frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
        bar = frame->GetStatusBar();
        ASSERT_TRUE(activate(*frame));
    }
    void TearDown() override {
        closeAllWindows();
        testApp().forgetExitRequest();
    }

    // A picture of the bar showing `text`, set directly: the pieces the long text is made of.
    wxImage pictureShowing(const wxString& text) {
        bar->SetStatusText(text);
        return pictureOf(*bar);
    }

    MyMiniFrame* frame = nullptr;
    wxStatusBar* bar = nullptr;
    UserInput input;
};

TEST_F(StatusLineTest, LongStatusLosesItsMiddleAndKeepsItsStartEndAndTooltip) {
    TempDir dir;
    dir.file("music/a.mp3");
    // A playlist in a folder that does not exist: the reason comes last.
    const std::string out =
        dir.path("Playlists for the long drive north/Collected in the winter/all.m3u");
    retype(input, *findNamed<wxTextCtrl>(*frame, "txtDirs"), dir.path("music"));
    retype(input, *findNamed<wxFilePickerCtrl>(*frame, "fbb")->GetTextCtrl(), out);
    ASSERT_TRUE(activate(*frame));
    input.click(*frame->FindWindow(ID_MAKE_M3U));
    const wxString start = "Cannot write";
    const wxString end = ": No such file or directory";
    const wxString whole = start + " " + out + end;
    ASSERT_TRUE(waitUntil([&] { return bar->GetStatusText() == whole; })) << bar->GetStatusText();

    ASSERT_TRUE(waitUntil([&] { return bar->GetField(0).IsEllipsized(); }))
        << "the status line is wide enough for the whole text: make the path longer";
    const wxImage shown = pictureOf(*bar);

    // GTK shows the tooltip once the pointer rests on the status line.
    input.moveTo(bar->GetScreenRect().GetPosition() + bar->GetSize() / 2);
    std::optional<std::string> tooltip;
    EXPECT_TRUE(waitUntil([&] { return (tooltip = shownTooltip()).has_value(); }))
        << "no tooltip on the status line";
    EXPECT_EQ(tooltip, whole.utf8_string());
    input.moveTo(frame->FindWindow(ID_MAKE_M3U)->GetScreenRect().GetPosition());
    EXPECT_TRUE(waitUntil([&] { return !shownTooltip(); }));

    // The start and the end, each drawn alone, are found in the picture pixel for pixel.
    const wxImage empty = pictureShowing("");
    const wxImage head = pictureShowing(start);
    const wxImage tail = pictureShowing(end.Mid(2));
    const std::optional<Ink> shownInk = inkOf(shown, empty);
    const std::optional<Ink> headInk = inkOf(head, empty);
    const std::optional<Ink> tailInk = inkOf(tail, empty);
    ASSERT_TRUE(shownInk && headInk && tailInk) << "no text drawn in the status bar";
    EXPECT_TRUE(showsAt(shown, headInk->first, head, *headInk))
        << "the status line does not start with '" << start << "'";
    EXPECT_TRUE(showsAt(shown, shownInk->last - tailInk->width() + 1, tail, *tailInk))
        << "the status line does not end with '" << end << "'";
}

TEST_F(StatusLineTest, AFolderNamedInIsoLatin1IsShownWithItsBadBytesEscaped) {
    TempDir dir;
    dir.file("music/a.mp3");
    dir.file("music/caf\xe9/b.mp3");  // "café" as ISO-8859-1 wrote it: not UTF-8
    const std::string out = dir.path("all.m3u");
    retype(input, *findNamed<wxTextCtrl>(*frame, "txtDirs"), dir.path("music"));
    retype(input, *findNamed<wxFilePickerCtrl>(*frame, "fbb")->GetTextCtrl(), out);
    ASSERT_TRUE(activate(*frame));
    ::chmod(dir.path("music/caf\xe9").c_str(), 0);
    {
        const tunewright::test::PermissionOverridesDropped asAnyUser;
        input.click(*frame->FindWindow(ID_MAKE_M3U));
        const wxString expected = wxString::FromUTF8(
            "Wrote 1 file to " + out + "; could not read 1 folder: " + dir.path("music") +
            "/caf\\xe9 (Permission denied)");
        EXPECT_TRUE(waitUntil([&] { return bar->GetStatusText() == expected; }))
            << "shown: '" << bar->GetStatusText() << "'";
    }
    ::chmod(dir.path("music/caf\xe9").c_str(), 0755);
}

}  // namespace
