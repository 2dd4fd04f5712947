#include "Startup.h"

#include "MyMiniFrame.h"

MyMiniFrame* openMainWindow(const IconSources& icons) {
    auto* frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
    const wxIconBundle bundle = findWindowIcons(icons);
    if (!bundle.IsEmpty()) {
        frame->SetIcons(bundle);
    }
    return frame;
}
