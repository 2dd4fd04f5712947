// GTK, GDK and GObject report a misused widget (a control allocated less room than its theme
// needs, a signal sent to a destroyed object) with a warning or critical message on stderr and
// carry on. In the GUI tests such a message fails the running test.
#pragma once

// Installs the process's GLib log writer; call once, before the toolkit starts. Every message is
// still printed as GLib prints it.
void failTestsOnToolkitWarnings();
