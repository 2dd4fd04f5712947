// The main window: directories, output file, progress gauge, status line, "OK", "Stop" and
// "Quit".
#pragma once

#include <wx/filepicker.h>
#include <wx/minifram.h>

#include <array>
#include <memory>
#include <optional>

#include "BackgroundRun.h"
#include "PlaylistChoices.h"
#include "SearchValues.h"
#include "SettingsFile.h"

class wxGauge;
class wxPanel;
class wxStatusBar;
class wxTextCtrl;

// Control ids of the main window.
enum MainWindowId : int {
    ID_MAKE_M3U = 1,
    ID_QUIT = 2,
    ID_BROWSE_DIRS = 3,
    ID_STOP = 4,
    ID_DETAILS = 5,
    ID_ABOUT = 101,
    ID_OPTIONS = 102,
    ID_PLAYLIST = 103,
};

class MyMiniFrame : public wxMiniFrame {
  public:
    // Builds the window and shows it.
    MyMiniFrame(wxWindow* parent, wxWindowID id, const wxString& title);

    void SetSearchValues(const wxString& album, const wxString& artist, const wxString& title,
                         const wxString& year, const wxString& genre, const wxString& cAlbum,
                         const wxString& cArtist, const wxString& cTitle, const wxString& cYear,
                         const wxString& cGenre);
    SearchValues GetSearchValues() const;
    // Calls SetSearchValues with the ten strings it is given, while this window is open; after
    // it has closed, the values have nowhere to go and are dropped.
    SearchValuesSink searchValuesSink();

    // The output path: absent until the file entry first reports a change.
    const std::optional<wxString>& GetFilename() const { return filename; }
    // The last run's file counter.
    int GetCount() const { return count; }
    // The playlist's form the "Playlist" window set; the defaults give the plain playlist. New
    // choices give the output name the extension they ask for.
    const PlaylistChoices& GetPlaylistChoices() const { return playlistChoices; }
    void SetPlaylistChoices(const PlaylistChoices& choices);

    // The folders, output file and tag tests as they stand, and the same put back.
    RememberedSettings remembered() const;
    void restore(const RememberedSettings& settings);
    // Saves remembered() in `file` when the window closes and when a run starts.
    void keepSettingsIn(SettingsFile file) { settingsFile = std::move(file); }

    // Whether a run is going on: one at a time, on a thread of its own.
    bool IsRunning() const { return run != nullptr; }

  private:
    void buildMenus();
    wxPanel* buildLayout();

    void makeM3u(wxCommandEvent& event);
    void stopRun(wxCommandEvent& event);
    void showDetails(wxCommandEvent& event);
    void showProgress(const RunSnapshot& snapshot);
    void runEnded(const RunEnd& end);
    void OnClose(wxCommandEvent& event);
    // Any close, by "Quit" or by the caption's close button: a run going on is stopped first.
    void closing(wxCloseEvent& event);
    void dirButton(wxCommandEvent& event);
    void ShowAbout(wxCommandEvent& event);
    void ShowOptionsScreen(wxCommandEvent& event);
    void showPlaylistWindow(wxCommandEvent& event);
    // Every change of the file entry's text box, typed or chosen in its dialog.
    void fbbCallback(wxCommandEvent& event);

    wxTextCtrl* txtDirs = nullptr;
    wxFilePickerCtrl* fbb = nullptr;
    std::optional<wxString> filename;
    wxGauge* gauge = nullptr;
    wxStatusBar* sb = nullptr;
    wxWindow* btnOk = nullptr;
    wxWindow* btnStop = nullptr;
    wxWindow* btnDetails = nullptr;
    int count = 0;
    std::unique_ptr<BackgroundRun> run;
    std::optional<SettingsFile> settingsFile;
    PlaylistChoices playlistChoices;
    void saveSettings() const;

    wxString schAlbum, schArtist, schTitle, schYear, schGenre;
    wxString compAlbum, compArtist, compTitle, compYear, compGenre;
    // The ten above in their exchange order.
    static const std::array<wxString MyMiniFrame::*, 10> kSearchStrings;
};

// Calls SetSearchValues with the ten strings of `values`, in their order.
void storeSearchValues(MyMiniFrame& frame, const SearchValues& values);
