// Tunewright: writes M3U playlists of the audio files found under music folders.
#include <wx/app.h>

#include "AppIcon.h"
#include "MyMiniFrame.h"

class TunewrightApp : public wxApp {
  public:
    bool OnInit() override {
        auto* frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
        const wxIcon icon = loadIcon(kIconFile);
        if (icon.IsOk()) {
            frame->SetIcon(icon);
        }
        return true;
    }
};

wxIMPLEMENT_APP(TunewrightApp);
