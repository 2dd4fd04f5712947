/*
 * Looks through GTK's top-level windows for a visible tooltip window and returns the text of the
 * first label found inside it, descending through nested containers.
 */
#include "GtkProbes.h"

#include <gtk/gtk.h>

#include <string_view>

namespace {

std::optional<std::string> labelText(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) return std::string(gtk_label_get_text(GTK_LABEL(widget)));
    std::optional<std::string> text;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child && !text; child = child->next) {
            text = labelText(GTK_WIDGET(child->data));
        }
        // GTK hands out a new list here: the list is freed, while the widgets still belong to
        // their container.
        g_list_free(children);
    }
    return text;
}

}  // namespace

std::optional<std::string> shownTooltip() {
    std::optional<std::string> text;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window && !text; window = window->next) {
        auto* widget = GTK_WIDGET(window->data);
        if (gtk_widget_get_visible(widget) &&
            std::string_view(G_OBJECT_TYPE_NAME(widget)) == "GtkTooltipWindow") {
            text = labelText(widget);
        }
    }
    g_list_free(windows);
    return text;
}
