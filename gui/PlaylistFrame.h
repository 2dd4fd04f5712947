// The "Playlist" window: the playlist's form beyond the plain list, copied from the main window
// when it opens and handed back by its "OK".
#pragma once

#include <wx/minifram.h>

#include <functional>

#include "PlaylistChoices.h"

class wxCheckBox;
class wxChoice;
class wxPanel;
class wxTextCtrl;

enum PlaylistWindowId : int {
    ID_PLAYLIST_OK = 96,
    ID_PLAYLIST_CANCEL = 97,
};

using PlaylistChoicesSink = std::function<void(const PlaylistChoices&)>;

class PlaylistFrame : public wxMiniFrame {
  public:
    // Builds the window from `current` beside `beside` and shows it; "OK" hands the edited
    // choices to `handBack`.
    PlaylistFrame(const PlaylistChoices& current, PlaylistChoicesSink handBack,
                  const wxWindow* beside);

    // What the window shows.
    PlaylistChoices shown() const;

  private:
    wxPanel* buildLayout(const PlaylistChoices& choices);
    void followChoices();

    PlaylistChoicesSink handBack;
    wxCheckBox* chkEveryField = nullptr;
    wxChoice* chcPaths = nullptr;
    wxTextCtrl* txtMappings = nullptr;
    wxChoice* chcOrder = nullptr;
    wxTextCtrl* txtSeed = nullptr;
    wxCheckBox* chkExtended = nullptr;
    wxCheckBox* chkUnique = nullptr;
    wxTextCtrl* txtMaxFiles = nullptr;
    wxTextCtrl* txtMaxSize = nullptr;
    wxCheckBox* chkM3u8 = nullptr;
    wxCheckBox* chkModern = nullptr;
};
