// What GTK shows on screen that wx does not report back.
#pragma once

#include <optional>
#include <string>

// The text of the tooltip on screen, if one shows.
std::optional<std::string> shownTooltip();
