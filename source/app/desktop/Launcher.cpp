// Desktop back-end of the launcher: a GTK 3 dialog over the primary monitor's video modes (read through
// GLFW), its layout and banner compiled in from resources/. Needs GTK 3 and a display; the browser has no
// launcher.
#include "app/Launcher.h"

#include <GLFW/glfw3.h>
#include <gtk/gtk.h>

#include <cstdio>

// Made from resources/ by the build: the layout and the banner.
extern "C" GResource* emberfall_launcher_get_resource(void);

namespace QuillonGL
{

bool launcherFullscreen = true;
int launcherModeIndex = 0;
void (*launcherShown)(const LauncherControls& controls) = nullptr;

void LauncherModeText(int width, int height, int refreshRate, char (&text)[48])
{
    std::snprintf(text, sizeof(text), "%dx%dx%d", width, height, refreshRate);
}

void LauncherCentre(int areaX, int areaY, int areaWidth, int areaHeight, int width, int height, int& x,
                    int& y)
{
    x = areaX + (areaWidth - width) / 2;
    y = areaY + (areaHeight - height) / 2;
}

int ShowLauncherDialog()
{
    if (!gtk_init_check(nullptr, nullptr))
    {
        std::fputs("The launcher cannot open: no display\n", stderr);
        return 2;
    }
    // Referencing the compiled-in resources keeps the linker from dropping them (they register themselves).
    emberfall_launcher_get_resource();
    GtkBuilder* builder = gtk_builder_new_from_resource("/emberfall/launcher/launcher.ui");
    auto object = [builder](const char* id) { return gtk_builder_get_object(builder, id); };
    GtkWidget* dialog = GTK_WIDGET(object("launcher"));
    GtkComboBox* modes = GTK_COMBO_BOX(object("modes"));
    GtkToggleButton* fullscreen = GTK_TOGGLE_BUTTON(object("fullscreen"));

    int count = 0;
    const GLFWvidmode* list = glfwGetVideoModes(glfwGetPrimaryMonitor(), &count);
    for (int i = 0; list != nullptr && i < count; ++i)
    {
        char text[48];
        LauncherModeText(list[i].width, list[i].height, list[i].refreshRate, text);
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(modes), text);
    }
    if (list != nullptr && count > 0)
        gtk_combo_box_set_active(modes, count - 1);
    gtk_toggle_button_set_active(fullscreen, TRUE);

    gtk_widget_realize(dialog);
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(dialog), &width, &height);
    GdkDisplay* display = gtk_widget_get_display(dialog);
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr)
        monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area = {0, 0, width, height};
    if (monitor != nullptr)
        gdk_monitor_get_geometry(monitor, &area);
    int x = 0, y = 0;
    LauncherCentre(area.x, area.y, area.width, area.height, width, height, x, y);
    gtk_window_move(GTK_WINDOW(dialog), x, y);

    if (launcherShown != nullptr)
        launcherShown({dialog, modes, fullscreen, object("windowed"), object("run"), object("exit")});
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    const int code = response == 1 ? 1 : 2;
    if (code == 1)
    {
        launcherFullscreen = gtk_toggle_button_get_active(fullscreen);
        // -1 when nothing in the list is chosen (an empty list or typed text): the caller keeps its size.
        launcherModeIndex = gtk_combo_box_get_active(modes);
    }
    gtk_widget_destroy(dialog);
    g_object_unref(builder);
    while (gtk_events_pending())
        gtk_main_iteration();
    return code;
}

} // namespace QuillonGL
