/*
 * Tests the launcher: first the helpers that centre the dialog in a monitor's work area and write
 * a video mode as text, then the dialog itself, then the shell that shows it before opening a
 * window. OnShown records the state of the controls as the dialog comes up. It then runs the
 * test's act on them from the dialog's own loop. The globals below carry the controls and their
 * starting state from OnShown to each test. Each show starts with the launcher's outputs set to
 * true and 12345, so a value the dialog leaves alone can be told from one it writes.
 */
#include "app/Launcher.h"
#include "app/QuillonDemo.h"
#include "support/OutputCapture.h"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace QuillonGL
{
namespace
{

TEST(LauncherLayout, CentresWithTheLeftoverHalvedTowardZero)
{
    const struct
    {
        // The work area's origin and size, the dialog's size, then the top-left corner expected
        // for it.
        int areaX, areaY, areaWidth, areaHeight, width, height, x, y;
    } cases[] = {
        {0, 0, 1920, 1080, 720, 440, 600, 320},
        {0, 0, 1920, 1080, 721, 443, 599, 318},     // odd leftovers lose their half pixel
        {1920, 0, 1280, 1024, 535, 380, 2292, 322}, // a monitor right of another
        {0, 0, 640, 480, 643, 485, -1, -2},         // larger than the area: -3/2 and -5/2 toward zero
    };
    for (const auto& c : cases)
    {
        int x = 0, y = 0;
        // The corner is the area's origin plus half the leftover. For the third case, x is 1920 +
        // (1280 - 535) / 2 = 1920 + 372 = 2292, and y is (1024 - 380) / 2 = 322.
        LauncherCentre(c.areaX, c.areaY, c.areaWidth, c.areaHeight, c.width, c.height, x, y);
        EXPECT_EQ(x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(y, c.y) << c.width << "x" << c.height;
    }
    // The mode text goes into a caller's buffer; "1920x1080x60" needs 13 of these 48 bytes,
    // counting its terminator.
    char text[48];
    LauncherModeText(1920, 1080, 60, text);
    EXPECT_STREQ(text, "1920x1080x60");
}

// What the test does once the dialog is up, run from the dialog's own loop as a viewer's input would be.
std::function<void(const LauncherControls&)> act;
LauncherControls shown;
std::string firstEntry, activeText;
// -2 cannot be mistaken for a real row or for GTK's -1, which means no row is active.
int entries = 0, active = -2;
bool fullscreenAtStart = false;

// Copies the controls into shown because the capture-less timeout lambda can reach only globals.
// Returning G_SOURCE_REMOVE runs act once, 100 ms after the dialog appears, inside the dialog's
// loop.
void OnShown(const LauncherControls& controls)
{
    shown = controls;
    GtkComboBox* modes = GTK_COMBO_BOX(controls.modes);
    GtkTreeModel* model = gtk_combo_box_get_model(modes);
    entries = gtk_tree_model_iter_n_children(model, nullptr);
    active = gtk_combo_box_get_active(modes);
    gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(modes));
    // GTK returns null when no row is active; the copy is taken before the string is freed.
    activeText = text != nullptr ? text : "";
    g_free(text);
    fullscreenAtStart = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls.fullscreen));
    g_timeout_add(
        100,
        [](gpointer) -> gboolean
        {
            act(shown);
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

class LauncherDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The launcher and these tests both read the primary monitor's modes through GLFW, which
        // must be initialised first.
        ASSERT_TRUE(glfwInit());
        launcherShown = OnShown;
        launcherFullscreen = true;
        launcherModeIndex = 12345;
    }
    void TearDown() override
    {
        // Cleared so that later tests which show the dialog do not run OnShown.
        launcherShown = nullptr;
        glfwTerminate();
    }
};

TEST_F(LauncherDialogTest, ListsEveryModeInOrderWithTheLastAndFullscreenChosen)
{
    int count = 0;
    const GLFWvidmode* modes = glfwGetVideoModes(glfwGetPrimaryMonitor(), &count);
    ASSERT_GT(count, 0);
    std::vector<std::string> texts;
    act = [&](const LauncherControls& c)
    {
        GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(c.modes));
        GtkTreeIter iter;
        for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
             ok = gtk_tree_model_iter_next(model, &iter))
        {
            gchar* text = nullptr;
            // Column 0 holds the row's text; GTK hands back a copy, which is freed once it has
            // been pushed.
            gtk_tree_model_get(model, &iter, 0, &text, -1);
            texts.push_back(text);
            g_free(text);
        }
        // Exit closes the dialog with code 2 once every row has been read.
        gtk_button_clicked(GTK_BUTTON(c.exit));
    };
    EXPECT_EQ(ShowLauncherDialog(), 2);
    ASSERT_EQ(texts.size(), size_t(count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(texts[i], std::to_string(modes[i].width) + "x" + std::to_string(modes[i].height) + "x" +
                                std::to_string(modes[i].refreshRate));
    EXPECT_EQ(active, count - 1);
    EXPECT_EQ(activeText, texts.back());
    EXPECT_TRUE(fullscreenAtStart);
    // Exit hands back nothing.
    EXPECT_EQ(launcherModeIndex, 12345);
}

TEST_F(LauncherDialogTest, RunExitEscapeAndTypedTextEndAsTheyShould)
{
    int count = 0;
    glfwGetVideoModes(glfwGetPrimaryMonitor(), &count);
    const struct
    {
        const char* name;
        std::function<void(const LauncherControls&)> act;
        int code;
        bool fullscreen;
        int index;
    } cases[] = {
        {"Run!", [](const LauncherControls& c) { gtk_button_clicked(GTK_BUTTON(c.run)); }, 1, true,
         count - 1},
        {"Windowed, Run!",
         [](const LauncherControls& c)
         {
             gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.windowed), TRUE);
             gtk_button_clicked(GTK_BUTTON(c.run));
         },
         1, false, count - 1},
        {"typed text, Run!",
         [](const LauncherControls& c)
         {
             // Typing into the combo's entry leaves no row active, so Run! hands back index -1 and
             // fullscreen stays as it was.
             gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(c.modes))), "800x600x75");
             gtk_button_clicked(GTK_BUTTON(c.run));
         },
         1, true, -1},
        {"Exit", [](const LauncherControls& c) { gtk_button_clicked(GTK_BUTTON(c.exit)); }, 2, true, 12345},
        // Escape reaches a dialog as its close key binding; the signal is what the key sets off.
        {"Escape", [](const LauncherControls& c) { g_signal_emit_by_name(c.dialog, "close"); }, 2, true,
         12345},
    };
    for (const auto& c : cases)
    {
        // Reset before each case because the previous show may have written both outputs.
        launcherFullscreen = true;
        launcherModeIndex = 12345;
        act = c.act;
        EXPECT_EQ(ShowLauncherDialog(), c.code) << c.name;
        EXPECT_EQ(launcherFullscreen, c.fullscreen) << c.name;
        EXPECT_EQ(launcherModeIndex, c.index) << c.name;
    }
}

// The shell with the launcher on: Exit opens no window; Windowed and Run! opens a window of the mode's size.
class LauncherProbe : public QuillonDemo
{
public:
    LauncherProbe()
    {
        // Fullscreen at 160x90 is what the launcher must override: a windowed run must open at the
        // chosen mode's size.
        showLauncher = true;
        settings.windowWidth = 160;
        settings.windowHeight = 90;
        settings.flags = WindowSettings::fullscreen;
    }
    void Startup() override
    {
        // Startup only runs once a window exists, so started tells whether the shell opened one.
        started = true;
        glfwGetWindowSize(window, &width, &height);
        onMonitor = glfwGetWindowMonitor(window) != nullptr;
    }
    // Asking to quit on the first update lets Run return after a single frame.
    void Update(double) override { quitRequested = true; }
    // onMonitor starts true so that a probe which never started cannot pass the windowed check.
    bool started = false, onMonitor = true;
    int width = 0, height = 0;
};

TEST(LauncherRun, ExitOpensNoWindowAndRunOpensTheChosenMode)
{
    launcherShown = OnShown;
    act = [](const LauncherControls& c) { gtk_button_clicked(GTK_BUTTON(c.exit)); };
    LauncherProbe exited;
    exited.Run(&exited);
    EXPECT_FALSE(exited.started);
    EXPECT_EQ(exited.exitCode, 0);

    act = [](const LauncherControls& c)
    {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.windowed), TRUE);
        gtk_button_clicked(GTK_BUTTON(c.run));
    };
    LauncherProbe ran;
    ran.Run(&ran);
    // Cleared before the assertions, so an early return still leaves the hook empty for later
    // tests.
    launcherShown = nullptr;
    ASSERT_TRUE(ran.started);
    EXPECT_FALSE(ran.onMonitor);
    // GLFW is initialised again just for the mode query and is ended at the close of the test.
    ASSERT_TRUE(glfwInit());
    int count = 0;
    const GLFWvidmode* modes = glfwGetVideoModes(glfwGetPrimaryMonitor(), &count);
    ASSERT_GT(count, 0);
    EXPECT_EQ(ran.width, modes[count - 1].width);
    EXPECT_EQ(ran.height, modes[count - 1].height);
    glfwTerminate();
}

} // namespace
} // namespace QuillonGL
