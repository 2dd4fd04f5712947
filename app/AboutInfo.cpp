#include "AboutInfo.h"

namespace {
const char kWebSite[] = "https://tunewright.example.org";
}

wxAboutDialogInfo makeAboutInfo() {
    wxAboutDialogInfo info;
    info.SetName("Tunewright");
    info.SetVersion("1.2");
    info.SetCopyright("(C) 2026 The Tunewright developers");
    info.SetWebSite(kWebSite, kWebSite);
    return info;
}
