#include "MyMiniFrame.h"

#include <wx/dirdlg.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <climits>
#include <iostream>
#include <memory>
#include <tuple>

#include "AboutInfo.h"
#include "OptionsFrame.h"
#include "PathDrops.h"
#include "PathText.h"
#include "PlaylistFrame.h"
#include "PlaylistRun.h"
#include "RunStatusText.h"
#include "SemicolonList.h"
#include "StatusDetails.h"
#include "WindowFit.h"
#include "WxUtf8.h"

namespace {

const wxSize kDesignedSize(350, 190);
// The longest output path: PATH_MAX counts the terminating NUL. (The text box counts
// characters, each a byte or more.)
constexpr unsigned long kLongestPath = PATH_MAX - 1;
// A status text too long for the line loses its middle, so that both the start (what happened
// to which file) and the end (why) stay visible; the tooltip holds the whole text.
constexpr long kStatusBarStyle =
    (wxSTB_DEFAULT_STYLE & ~wxSTB_ELLIPSIZE_END) | wxSTB_ELLIPSIZE_MIDDLE | wxSTB_SHOW_TIPS;
// The path boxes open wide enough to show a path like this one whole (60 characters).
const wxString kTypicalPath = "/home/someone/Music/Some Artist/Greatest Hits (1999)/1 A.mp3";

int widthFor(wxTextCtrl& box, const wxString& text) {
    return box.GetSizeFromTextSize(box.GetTextExtent(text)).x;
}

}  // namespace

MyMiniFrame::MyMiniFrame(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxMiniFrame(parent, id, title, wxDefaultPosition, kDesignedSize, kResizableFrameStyle) {
    buildMenus();
    wxPanel* panel = buildLayout();
    sb = CreateStatusBar(1, kStatusBarStyle);
    sb->SetStatusText("Ready");

    Bind(wxEVT_BUTTON, &MyMiniFrame::makeM3u, this, ID_MAKE_M3U);
    Bind(wxEVT_BUTTON, &MyMiniFrame::stopRun, this, ID_STOP);
    Bind(wxEVT_BUTTON, &MyMiniFrame::showDetails, this, ID_DETAILS);
    Bind(wxEVT_BUTTON, &MyMiniFrame::OnClose, this, ID_QUIT);
    Bind(wxEVT_CLOSE_WINDOW, &MyMiniFrame::closing, this);
    Bind(wxEVT_BUTTON, &MyMiniFrame::dirButton, this, ID_BROWSE_DIRS);
    Bind(wxEVT_MENU, &MyMiniFrame::ShowAbout, this, ID_ABOUT);
    Bind(wxEVT_MENU, &MyMiniFrame::ShowOptionsScreen, this, ID_OPTIONS);
    Bind(wxEVT_MENU, &MyMiniFrame::showPlaylistWindow, this, ID_PLAYLIST);
    // The picker reports the path as it has tidied it ('/music//x.m3u' as '/music/x.m3u'): the
    // window takes the text box's own text. A path chosen in the dialog goes into the box
    // without a text event, but with the picker's.
    fbb->GetTextCtrl()->Bind(wxEVT_TEXT, &MyMiniFrame::fbbCallback, this);
    // Dragged from a file manager: folders onto the directories, a file onto the output.
    txtDirs->SetDropTarget(new FolderDrop(*txtDirs));
    fbb->GetTextCtrl()->SetDropTarget(new OutputDrop(*fbb->GetTextCtrl()));
    Bind(wxEVT_FILEPICKER_CHANGED, &MyMiniFrame::fbbCallback, this);
    showFitted(*this, *panel, kDesignedSize);
}

void MyMiniFrame::buildMenus() {
    auto* advanced = new wxMenu;
    advanced->Append(ID_OPTIONS, "Options");
    advanced->Append(ID_PLAYLIST, "Playlist", "The playlist's form: paths, order, limits");
    auto* help = new wxMenu;
    help->Append(ID_ABOUT, "&About", "About Tunewright");

    auto* menuBar = new wxMenuBar;
    menuBar->Append(advanced, "Advanced");
    menuBar->Append(help, "&Help");
    SetMenuBar(menuBar);
}

// The controls are created in the order the keyboard focus moves through them.
wxPanel* MyMiniFrame::buildLayout() {
    auto* panel = new wxPanel(this);
    auto* outer = new wxBoxSizer(wxVERTICAL);

    auto* inputs = new wxBoxSizer(wxVERTICAL);

    auto* dirsRow = new wxBoxSizer(wxHORIZONTAL);
    dirsRow->Add(3, 0);
    dirsRow->Add(new wxStaticText(panel, wxID_ANY, "Directories:"));
    dirsRow->Add(12, 0);
    txtDirs = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(147, -1), 0,
                             wxDefaultValidator, "txtDirs");
    txtDirs->SetMinSize(wxSize(widthFor(*txtDirs, kTypicalPath), -1));
    dirsRow->Add(txtDirs, 1, wxALIGN_CENTER_VERTICAL);
    dirsRow->Add(5, 0);
    dirsRow->Add(new wxButton(panel, ID_BROWSE_DIRS, "Browse"));
    inputs->Add(dirsRow, 0, wxEXPAND);

    // The file entry: a label beside a picker that holds the text box and its browse button.
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(new wxStaticText(panel, wxID_ANY, "Save File As:"), 0, wxALIGN_CENTER_VERTICAL);
    fbb = new wxFilePickerCtrl(
        panel, wxID_ANY, "", "Save Playlist As", "*.m3u", wxDefaultPosition, wxDefaultSize,
        wxFLP_USE_TEXTCTRL | wxFLP_SAVE | wxFLP_OVERWRITE_PROMPT, wxDefaultValidator, "fbb");
    // The picker keeps its box to 512 characters; a path may be as long as the system allows.
    fbb->GetTextCtrl()->SetMaxLength(kLongestPath);
    fbb->GetTextCtrl()->SetMinSize(wxSize(widthFor(*fbb->GetTextCtrl(), kTypicalPath), -1));
    fileRow->Add(fbb, 1, wxLEFT, 5);
    fileRow->SetMinSize(300, -1);
    inputs->Add(fileRow, 0, wxEXPAND);

    outer->Add(inputs, 0, wxALL | wxEXPAND, 20);

    auto* runRow = new wxBoxSizer(wxHORIZONTAL);
    gauge = new wxGauge(panel, wxID_ANY, tunewright::kCounterWrap, wxDefaultPosition,
                        wxSize(150, 15), wxGA_HORIZONTAL, wxDefaultValidator, "gauge");
    runRow->Add(gauge, 1, wxALL, 5);
    runRow->Add(10, 20);
    btnOk = new wxButton(panel, ID_MAKE_M3U, "OK");
    runRow->Add(btnOk);
    // Only while a run goes on.
    btnStop = new wxButton(panel, ID_STOP, "Stop");
    btnStop->Disable();
    runRow->Add(btnStop);
    runRow->Add(new wxButton(panel, ID_QUIT, "Quit"));
    // The whole status, where the line shows only its start and end.
    btnDetails = new wxButton(panel, ID_DETAILS, "Details");
    btnDetails->Disable();
    runRow->Add(btnDetails);
    // The row's border of -1 takes a pixel off each side of the room it asks for: "Quit" would
    // end beyond the window once the row is the widest.
    runRow->Add(2, 0);
    outer->Add(runRow, 0, wxALL | wxEXPAND, -1);

    outer->Add(13, 13);
    panel->SetSizer(outer);
    return panel;
}

const std::array<wxString MyMiniFrame::*, 10> MyMiniFrame::kSearchStrings = {
    &MyMiniFrame::schAlbum,   &MyMiniFrame::schArtist, &MyMiniFrame::schTitle,
    &MyMiniFrame::schYear,    &MyMiniFrame::schGenre,  &MyMiniFrame::compAlbum,
    &MyMiniFrame::compArtist, &MyMiniFrame::compTitle, &MyMiniFrame::compYear,
    &MyMiniFrame::compGenre};

void MyMiniFrame::SetSearchValues(const wxString& album, const wxString& artist,
                                  const wxString& title, const wxString& year,
                                  const wxString& genre, const wxString& cAlbum,
                                  const wxString& cArtist, const wxString& cTitle,
                                  const wxString& cYear, const wxString& cGenre) {
    const SearchValues values = {album,  artist,  title,  year,  genre,
                                 cAlbum, cArtist, cTitle, cYear, cGenre};
    for (std::size_t i = 0; i < values.size(); ++i) this->*kSearchStrings[i] = values[i];
}

SearchValues MyMiniFrame::GetSearchValues() const {
    SearchValues values;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = this->*kSearchStrings[i];
    return values;
}

void storeSearchValues(MyMiniFrame& frame, const SearchValues& values) {
    std::apply([&](const auto&... strings) { frame.SetSearchValues(strings...); }, values);
}

SearchValuesSink MyMiniFrame::searchValuesSink() {
    return [window = wxWeakRef<MyMiniFrame>(this)](const SearchValues& values) {
        if (MyMiniFrame* main = window.get()) storeSearchValues(*main, values);
    };
}

void MyMiniFrame::makeM3u(wxCommandEvent&) {
    if (run || !filename || txtDirs->GetValue().empty()) {
        return;
    }
    tunewright::PlaylistRequest request;
    const std::string directories = toUtf8(txtDirs->GetValue());
    const std::vector<std::string_view> roots = tunewright::cutAtSemicolons(directories);
    request.roots.assign(roots.begin(), roots.end());
    request.output = toUtf8(*filename);
    request.search = toSearchSettings(GetSearchValues());
    try {
        applyChoices(playlistChoices, request);
    } catch (const ChoiceError& e) {
        sb->SetStatusText(fromUtf8(e.what()));
        return;
    }

    saveSettings();
    btnOk->Disable();
    btnStop->Enable();
    gauge->Pulse();  // until the first folder is listed
    run = std::make_unique<BackgroundRun>(
        std::move(request), *this, [this](const RunSnapshot& s) { showProgress(s); },
        [this](const RunEnd& end) { runEnded(end); });
}

void MyMiniFrame::stopRun(wxCommandEvent&) {
    if (run) run->stop();
}

void MyMiniFrame::showProgress(const RunSnapshot& snapshot) {
    if (!run) return;  // a snapshot queued before the end
    // The files seen against those listed so far; the walk lists a folder before its files.
    if (snapshot.filesListed == 0) {
        gauge->Pulse();
    } else {
        const double done = std::min(1.0, static_cast<double>(snapshot.filesSeen) /
                                              static_cast<double>(snapshot.filesListed));
        gauge->SetValue(static_cast<int>(done * gauge->GetRange()));
    }
    sb->SetStatusText(fromUtf8(progressText(snapshot)));
}

void MyMiniFrame::runEnded(const RunEnd& end) {
    run.reset();  // its thread has ended or is ending
    // The run's counter: 0 also for a run that walks nothing or cannot create its playlist.
    count = end.counter;
    gauge->SetValue(0);
    btnStop->Disable();
    btnOk->Enable();
    // A folder's name may be any bytes, and wx turns text that is not UTF-8 into "".
    sb->SetStatusText(fromUtf8(base::displayText(end.status)));
    btnDetails->Enable();
}

void MyMiniFrame::showDetails(wxCommandEvent&) {
    StatusDetails details(this, sb->GetStatusText());
    details.ShowModal();
}

void MyMiniFrame::OnClose(wxCommandEvent&) {
    Close(true);
}

void MyMiniFrame::closing(wxCloseEvent& event) {
    run.reset();  // stops at the run's next file, keeping the old playlist
    saveSettings();
    event.Skip();
}

RememberedSettings MyMiniFrame::remembered() const {
    return {txtDirs->GetValue(), filename, GetSearchValues(), playlistChoices};
}

void MyMiniFrame::restore(const RememberedSettings& settings) {
    txtDirs->ChangeValue(settings.directories);
    if (settings.output) {
        fbb->GetTextCtrl()->ChangeValue(*settings.output);
        fbb->SetPath(*settings.output);
    }
    filename = settings.output;
    storeSearchValues(*this, settings.search);
    playlistChoices = settings.playlist;
}

// A settings file that cannot be written costs the user the settings, not the run or the
// closing: the reason goes to standard error, the one place left once the window has gone.
void MyMiniFrame::saveSettings() const {
    if (!settingsFile) return;
    try {
        settingsFile->save(remembered());
    } catch (const SettingsError& e) {
        std::cerr << "tunewright: " << e.what() << "\n";
    }
}

void MyMiniFrame::dirButton(wxCommandEvent&) {
    wxDirDialog dialog(this, "Choose a directory:");
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    const wxString dirs = txtDirs->GetValue();
    txtDirs->ChangeValue(dirs.empty() ? dialog.GetPath() : dirs + ";" + dialog.GetPath());
}

void MyMiniFrame::ShowAbout(wxCommandEvent&) {
    wxAboutBox(makeAboutInfo(), this);
}

void MyMiniFrame::ShowOptionsScreen(wxCommandEvent&) {
    new OptionsFrame(nullptr, wxID_ANY, "Advanced Options", GetSearchValues(), searchValuesSink(),
                     this);
}

void MyMiniFrame::showPlaylistWindow(wxCommandEvent&) {
    new PlaylistFrame(
        playlistChoices,
        [window = wxWeakRef<MyMiniFrame>(this)](const PlaylistChoices& choices) {
            if (MyMiniFrame* main = window.get()) main->SetPlaylistChoices(choices);
        },
        this);
}

void MyMiniFrame::SetPlaylistChoices(const PlaylistChoices& choices) {
    playlistChoices = choices;
    const wxString name = fbb->GetTextCtrl()->GetValue();
    const wxString renamed = withPlaylistExtension(name, choices.m3u8);
    if (renamed != name) fbb->GetTextCtrl()->SetValue(renamed);  // a text event: filename follows
}

void MyMiniFrame::fbbCallback(wxCommandEvent& event) {
    filename = fbb->GetTextCtrl()->GetValue();
    event.Skip();  // the picker follows the box too
}
