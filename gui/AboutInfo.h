// What the About box shows.
#pragma once

#include <wx/aboutdlg.h>

wxAboutDialogInfo makeAboutInfo();
