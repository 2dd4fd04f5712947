#include "AboutInfo.h"

#include "Version.h"

namespace {
const char kWebSite[] = "https://tunewright.example.org";
}

wxAboutDialogInfo makeAboutInfo() {
    wxAboutDialogInfo info;
    info.SetName("Tunewright");
    info.SetVersion(tunewright::kVersion);
    info.SetCopyright("(C) 2026 The Tunewright developers");
    info.SetWebSite(kWebSite, kWebSite);
    return info;
}
