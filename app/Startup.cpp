/*
 * Creates the main window and sets its icons only if the loaded bundle holds any.
 */
#include "Startup.h"

#include "AppIcon.h"
#include "MyMiniFrame.h"

MyMiniFrame* openMainWindow() {
    auto* frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
    const wxIconBundle icons = loadIcon(kIconFile);
    if (!icons.IsEmpty()) {
        frame->SetIcons(icons);
    }
    return frame;
}
