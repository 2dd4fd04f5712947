// Tunewright: writes M3U playlists of the audio files found under music folders.
#include <wx/app.h>

#include "Startup.h"

class TunewrightApp : public wxApp {
  public:
    // The event loop then runs until the last window has closed.
    bool OnInit() override {
        openMainWindow(programIconSources(), userSettings());
        return true;
    }
};

wxIMPLEMENT_APP(TunewrightApp);
