/*
 * Tests the demo shell: what Init puts in the window settings, how Run's loop steps and stops, the
 * GLFW callbacks that Run installs and what they pass on, the cursor mode and debug context, the
 * messages the built programs print when they fail, the private X screen the tests run on, and the
 * search for the data folder. ProbeDemo overrides each virtual hook to record its arguments and to
 * call a per-test callback with a 1-based frame number. The tests stop Run by setting
 * quitRequested, by asking the window to close, or with a real Escape press. The process tests
 * start the built executables and check their exit codes and standard error.
 */
#include "app/QuillonDemo.h"
#include "platform/DataFolder.h"
#include "support/ChildProcess.h"
#include "support/FileFixtures.h"
#include "support/OutputCapture.h"

#include <gtest/gtest.h>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

// The parent's environment, which RunShow copies into the child.
extern char** environ;

namespace QuillonGL
{
namespace
{

using Testing::CaptureStderr;

// A small windowed demo that records what the shell hands it and can act at a chosen frame.
class ProbeDemo : public QuillonDemo
{
public:
    ProbeDemo()
    {
        settings.windowWidth = 160;
        settings.windowHeight = 90;
    }

    // The frame number is counted before onUpdate sees it, so the first frame is 1.
    void Update(double time) override
    {
        ++updates;
        updateTimes.push_back(time);
        if (onUpdate)
            onUpdate(*this, updates);
    }
    void Render(double time) override
    {
        ++renders;
        renderTimes.push_back(time);
        if (onRender)
            onRender(*this);
    }
    void OnKey(int key, int action) override { keyEvents.emplace_back(key, action); }
    void OnMouseButton(int button, int action) override { buttonEvents.emplace_back(button, action); }
    void OnMouseMove(int x, int y) override { moves.emplace_back(x, y); }
    void OnMouseWheel(int offset) override { wheels.push_back(offset); }

    int updates = 0;
    int renders = 0;
    std::vector<double> updateTimes, renderTimes;
    std::vector<std::pair<int, int>> keyEvents, buttonEvents, moves;
    std::vector<int> wheels;
    // Called on each frame's update; the tests use it to stop Run or to act at a chosen frame.
    std::function<void(ProbeDemo&, int)> onUpdate;
    std::function<void(ProbeDemo&)> onRender;
};

// Delivers a real X key press to the window, as the window system would.
void SendEscapePress(GLFWwindow* window)
{
    Display* display = glfwGetX11Display();
    XKeyEvent event = {};
    event.type = KeyPress;
    event.display = display;
    event.window = glfwGetX11Window(window);
    event.root = DefaultRootWindow(display);
    event.time = CurrentTime;
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(display, XK_Escape);
    // The event is sent to the demo's own window, with propagation on and the keycode for Escape
    // on this display.
    XSendEvent(display, event.window, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
    // Wait until the server has handled the request, so the event is queued before this frame's poll; a
    // flush alone lets a busy server deliver it a frame or more later.
    XSync(display, False);
}

TEST(QuillonDemoInit, FillsSettingsAndReplacesOldFlags)
{
    QuillonDemo demo;
    // These flags are set beforehand to show that Init replaces flags rather than adding to them.
    demo.settings.flags = WindowSettings::debug | WindowSettings::robust | WindowSettings::stereo;
    demo.Init(800, 600, true);
    EXPECT_STREQ(demo.settings.title, "Halcyon - Emberfall");
    EXPECT_EQ(demo.settings.windowWidth, 800);
    EXPECT_EQ(demo.settings.windowHeight, 600);
    EXPECT_EQ(demo.settings.majorVersion, 4);
    EXPECT_EQ(demo.settings.minorVersion, 3);
    EXPECT_EQ(demo.settings.samples, 4);
    EXPECT_EQ(demo.settings.flags, uint32_t(WindowSettings::fullscreen | WindowSettings::cursor));

    // With fullscreen false, only the cursor bit remains.
    demo.Init(640, 360, false);
    EXPECT_EQ(demo.settings.flags, uint32_t(WindowSettings::cursor));
}

TEST(QuillonDemoInit, BaseResizeStoresTheSize)
{
    QuillonDemo demo;
    demo.OnResize(1280, 720);
    EXPECT_EQ(demo.settings.windowWidth, 1280);
    EXPECT_EQ(demo.settings.windowHeight, 720);
}

TEST(QuillonDemoRun, QuitRequestedDuringUpdateStillRendersThatFrame)
{
    ProbeDemo demo;
    // quitRequested is set during frame 3's update, and that frame is still rendered before the
    // loop ends. Run leaves window null afterwards.
    demo.onUpdate = [](ProbeDemo& d, int frame) { d.quitRequested = frame == 3; };
    demo.Run(&demo);
    EXPECT_EQ(demo.updates, 3);
    EXPECT_EQ(demo.renders, 3);
    EXPECT_EQ(demo.window, nullptr);
}

TEST(QuillonDemoRun, UpdateAndRenderGetTheIdenticalTime)
{
    ProbeDemo demo;
    demo.onUpdate = [](ProbeDemo& d, int frame) { d.quitRequested = frame == 5; };
    demo.Run(&demo);
    ASSERT_EQ(demo.updateTimes.size(), 5u);
    EXPECT_EQ(demo.updateTimes, demo.renderTimes);
    // Each frame hands the same time to Update and Render, and the times never decrease from frame
    // to frame.
    for (size_t i = 1; i < demo.updateTimes.size(); ++i)
        EXPECT_GE(demo.updateTimes[i], demo.updateTimes[i - 1]);
}

TEST(QuillonDemoRun, CloseRequestEndsTheLoopAfterThatFrame)
{
    ProbeDemo demo;
    demo.onUpdate = [](ProbeDemo& d, int frame)
    {
        if (frame == 2)
            glfwSetWindowShouldClose(d.window, GLFW_TRUE);
    };
    demo.Run(&demo);
    EXPECT_EQ(demo.updates, 2);
    EXPECT_EQ(demo.renders, 2);
}

TEST(QuillonDemoRun, EscapeSeenDownEndsTheLoopAfterThatFrame)
{
    ProbeDemo demo;
    demo.onUpdate = [](ProbeDemo& d, int frame)
    {
        if (frame == 2)
            SendEscapePress(d.window);
        if (frame == 20)
            d.quitRequested = true; // keeps a failing test from running forever
    };
    demo.Run(&demo);
    EXPECT_EQ(demo.updates, 2);
    EXPECT_EQ(demo.renders, 2);
    ASSERT_FALSE(demo.keyEvents.empty());
    // OnKey also receives the press that ended the loop.
    EXPECT_EQ(demo.keyEvents.front(), std::make_pair(GLFW_KEY_ESCAPE, GLFW_PRESS));
}

TEST(QuillonDemoRun, TrampolinesMapArgumentsAsRegistered)
{
    ProbeDemo demo;
    demo.onUpdate = [](ProbeDemo& d, int)
    {
        // Take the callbacks GLFW actually holds for the window and drive them.
        GLFWwindow* w = d.window;
        // Setting a null callback returns the one GLFW held, i.e. the installed trampoline. It
        // also unregisters it, which does no harm because this frame quits.
        GLFWcursorposfun cursor = glfwSetCursorPosCallback(w, nullptr);
        GLFWscrollfun scroll = glfwSetScrollCallback(w, nullptr);
        GLFWkeyfun key = glfwSetKeyCallback(w, nullptr);
        GLFWmousebuttonfun button = glfwSetMouseButtonCallback(w, nullptr);
        GLFWwindowsizefun size = glfwSetWindowSizeCallback(w, nullptr);
        ASSERT_NE(cursor, nullptr);
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(key, nullptr);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(size, nullptr);
        cursor(w, -0.7, 0.7);
        cursor(w, -3.9, 12.99);
        scroll(w, 2.5, 0.0);
        scroll(w, 0.0, -1.8);
        key(w, GLFW_KEY_A, 38, GLFW_PRESS, GLFW_MOD_SHIFT);
        button(w, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, GLFW_MOD_CONTROL);
        size(w, 300, 200);
        d.quitRequested = true;
    };
    demo.Run(&demo);
    using P = std::pair<int, int>;
    // Cursor doubles are truncated toward zero: -0.7 gives 0, -3.9 gives -3 and 12.99 gives 12.
    EXPECT_EQ(demo.moves, (std::vector<P>{{0, 0}, {-3, 12}}));
    // Only the vertical offset is passed, truncated: (2.5, 0) gives 0 and (0, -1.8) gives -1.
    EXPECT_EQ(demo.wheels, (std::vector<int>{0, -1}));
    // Only key and action reach OnKey; the scancode 38 and the modifiers are dropped, as the mouse
    // button's modifier is.
    EXPECT_EQ(demo.keyEvents, (std::vector<P>{{GLFW_KEY_A, GLFW_PRESS}}));
    EXPECT_EQ(demo.buttonEvents, (std::vector<P>{{GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE}}));
    // The size callback goes through OnResize, which stores the new size in the settings.
    EXPECT_EQ(demo.settings.windowWidth, 300);
    EXPECT_EQ(demo.settings.windowHeight, 200);
}

TEST(QuillonDemoRun, CursorIsHiddenEvenWithTheCursorBit)
{
    ProbeDemo demo;
    int mode = 0;
    bool cursorBit = false;
    demo.onUpdate = [&](ProbeDemo& d, int)
    {
        mode = glfwGetInputMode(d.window, GLFW_CURSOR);
        // The cursor bit is read from the live settings, to show the window hides the cursor
        // although Init set the bit.
        cursorBit = (d.settings.flags & WindowSettings::cursor) != 0;
        d.quitRequested = true;
    };
    demo.Run(&demo);
    EXPECT_TRUE(cursorBit);
    EXPECT_EQ(mode, GLFW_CURSOR_HIDDEN);
}

TEST(QuillonDemoRun, DefaultSettingsInstallNoDebugCallback)
{
    ProbeDemo demo;
    // Starting at 1 makes the query's write of null visible.
    void* callback = reinterpret_cast<void*>(1);
    GLint contextFlags = -1;
    demo.onRender = [&](ProbeDemo& d)
    {
        glGetPointerv(GL_DEBUG_CALLBACK_FUNCTION, &callback);
        glGetIntegerv(GL_CONTEXT_FLAGS, &contextFlags);
        d.quitRequested = true;
    };
    demo.Run(&demo);
    EXPECT_EQ(callback, nullptr);
    EXPECT_EQ(contextFlags & GL_CONTEXT_FLAG_DEBUG_BIT, 0);
}

// A demo that asks for a debug context and records the messages it is handed.
class DebugDemo : public ProbeDemo
{
public:
    void Init(int width, int height, bool fullscreen) override
    {
        QuillonDemo::Init(width, height, fullscreen);
        // The base Init replaces flags, so the debug bit is added after it.
        settings.flags |= WindowSettings::debug;
    }
};

TEST(QuillonDemoRun, DebugBitRoutesMessagesToTheDebugChannel)
{
    DebugDemo demo;
    void* callback = nullptr;
    demo.onRender = [&](ProbeDemo& d)
    {
        glGetPointerv(GL_DEBUG_CALLBACK_FUNCTION, &callback);
        // A length of -1 means a null-terminated message. The test expects the text, followed by a
        // newline, on standard error.
        glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 7,
                             GL_DEBUG_SEVERITY_NOTIFICATION, -1, "marker from the test");
        d.quitRequested = true;
    };
    // Run goes through CaptureStderr so that the debug channel's output can be checked.
    const std::string err = CaptureStderr([&] { demo.Run(&demo); });
    EXPECT_NE(callback, nullptr);
    EXPECT_NE(err.find("marker from the test\n"), std::string::npos) << err;
}

// Runs the show's executable with a changed environment and returns its exit status and standard error.
std::pair<int, std::string> RunShow(const std::vector<std::string>& environment)
{
    std::vector<char*> env;
    std::vector<std::string> kept;
    // Every DISPLAY entry is dropped, so the child has a display only if the caller passes one.
    for (char** e = environ; *e != nullptr; ++e)
    {
        std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0)
            kept.push_back(entry);
    }
    for (const std::string& e : environment)
        kept.push_back(e);
    // env holds pointers into the strings of kept, so kept must not change from here until the
    // spawn.
    for (std::string& e : kept)
        env.push_back(e.data());
    // posix_spawn reads the environment up to a null pointer.
    env.push_back(nullptr);

    const std::string path = std::string(EMBERFALL_BINARY_DIR) + "/emberfall";
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    int status = -1;
    const std::string err = CaptureStderr(
        [&]
        {
            pid_t pid;
            // Waiting for the child inside the capture makes its standard error complete before
            // CaptureStderr returns.
            if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, env.data()) == 0)
                waitpid(pid, &status, 0);
        });
    return {status, err};
}

// The start of the second line of every failure message below.
const std::string needs = "The show needs a display and an OpenGL 4.3 core context";

TEST(QuillonDemoFailure, NoDisplayReportsWhatItNeedsAndExitsOne)
{
    // With no DISPLAY, the failure may come from GLFW's initialisation or from opening the window,
    // so both first lines are accepted.
    const auto [status, err] = RunShow({});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(err.rfind("Failed to initialize GLFW\n" + needs, 0) == 0 ||
                err.rfind("Failed to open window\n" + needs, 0) == 0)
        << err;
    // Two newlines mean exactly two lines of output.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

TEST(QuillonDemoFailure, NoCoreContextOfTheRightVersionReportsFailedToOpenWindow)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    // The driver is told to offer nothing above GL 3.3, so the 4.3 core request fails.
    const auto [status, err] = RunShow({std::string("DISPLAY=") + display, "MESA_GL_VERSION_OVERRIDE=3.3",
                                        "MESA_GLSL_VERSION_OVERRIDE=330"});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The second line tells what the driver does offer: the 3.3 it was limited to.
    EXPECT_EQ(err.rfind("Failed to open window\n" + needs + "; the driver offers OpenGL 3.3", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

// The private screen the tests run on when there is no display: every test is its own process, so clients
// come and go all the time. A server that resets whenever its last client leaves refuses the connections
// that arrive during the reset, and a test then fails to open its window. The check runs inside a fresh
// private screen, where this process is the only client and every close would start a reset.
TEST(TestDisplay, APrivateScreenAcceptsEveryConnectionWhileClientsComeAndGo)
{
    // This branch runs only inside the child started below, under the private screen.
    if (std::getenv("EMBERFALL_INSIDE_PRIVATE_SCREEN") != nullptr)
    {
        int refused = 0;
        for (int i = 0; i < 300; ++i)
        {
            Display* display = XOpenDisplay(nullptr);
            if (display == nullptr)
            {
                ++refused;
                continue;
            }
            // The sync makes the server handle the connection before it is closed.
            XSync(display, False);
            XCloseDisplay(display);
        }
        EXPECT_EQ(refused, 0) << "of 300 connections in a row";
        return;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string script = std::string(EMBERFALL_SOURCE_DIR) + "/scripts/with-display";
    // Re-runs this binary through the script, with DISPLAY unset and the marker set, filtered to
    // this one test. An exit code of 0 means the inner run passed.
    const int code = Testing::RunCommand(
        "env -u DISPLAY EMBERFALL_INSIDE_PRIVATE_SCREEN=1 bash " + Testing::ShellQuote(script) + " " +
        Testing::ShellQuote(self) +
        " --gtest_filter=TestDisplay.APrivateScreenAcceptsEveryConnectionWhileClientsComeAndGo");
    EXPECT_EQ(code, 0);
}

// ---------------------------------------------------------------------------------------------------
// Finding data/

namespace fs = std::filesystem;

TEST(DataFolder, LooksInTheWorkingDirectoryThenBesideTheExecutableThenOneUp)
{
    const fs::path root = Testing::ScratchDir("data-folder");
    const fs::path here = root / "here", bin = root / "top" / "bin", top = root / "top";
    fs::create_directories(here);
    fs::create_directories(bin);
    const struct
    {
        const char* name;
        std::vector<fs::path> dataIn;
        std::vector<fs::path> filesNamedData;
        fs::path expected;
    } cases[] = {
        {"working directory first", {here, bin, top}, {}, here},
        {"beside the executable", {bin, top}, {}, bin},
        {"one folder up", {top}, {}, top},
        {"a file named data does not count", {top}, {here, bin}, top},
        {"nowhere", {}, {here}, fs::path()},
    };
    for (const auto& c : cases)
    {
        // The cases share the three folders, so each case starts from no data at all.
        for (const fs::path& p : {here, bin, top})
            fs::remove_all(p / "data");
        for (const fs::path& p : c.dataIn)
            fs::create_directories(p / "data");
        for (const fs::path& p : c.filesNamedData)
            std::ofstream(p / "data") << "not a folder";
        const DataFolderSearch search = FindDataFolder(here, bin / "emberfall");
        EXPECT_EQ(search.found, c.expected) << c.name;
        if (c.expected.empty())
        {
            // When nothing is found, the list of places tried keeps the search order: the working
            // directory, then beside the executable, then one folder up.
            EXPECT_EQ(search.tried, (std::vector<fs::path>{here, bin, top})) << c.name;
        }
    }
}

// The show and both tools, copied where no data/ is near, stop with one line naming where they looked.
TEST(DataFolder, WithoutDataEveryProgramSaysWhereItLookedAndExitsOne)
{
    const fs::path root = Testing::ScratchDir("no-data-anywhere");
    const fs::path bin = root / "bin", here = root / "here";
    fs::create_directories(bin);
    fs::create_directories(here);
    for (const char* program : {"emberfall", "emberfall-capture", "emberfall-contactsheet"})
    {
        // The copies sit in bin, under a root with no data folder, so neither they nor their
        // parent has one.
        fs::copy_file(fs::path(EMBERFALL_BINARY_DIR) / program, bin / program);
        const std::string errFile = (root / "err.txt").string();
        // No display: the program must stop before it tries to open any window.
        const std::string args = std::string(program) == "emberfall-capture" ? " --still 1 --out s.png" : "";
        const int code =
            Testing::RunCommand("cd " + Testing::ShellQuote(here.string()) + " && env -u DISPLAY " +
                                Testing::ShellQuote((bin / program).string()) + args + " 2>" +
                                Testing::ShellQuote(errFile) + " >/dev/null");
        const std::vector<uint8_t> bytes = Testing::ReadFileBytes(errFile);
        const std::string err(bytes.begin(), bytes.end());
        EXPECT_EQ(code, 1) << program;
        // One line: the program's name, then the three places tried, in search order.
        EXPECT_EQ(err, std::string(program) + ": no data/ folder in " + here.string() + ", " + bin.string() +
                           " or " + root.string() + "\n")
            << program;
    }
}

// Started from anywhere, the capture tool reads the repository's data/ and still writes where it was told.
TEST(DataFolder, StartedElsewhereTheToolFindsDataAndKeepsRelativeOutputPaths)
{
    const fs::path here = Testing::ScratchDir("started-elsewhere");
    const std::string tool = std::string(EMBERFALL_BINARY_DIR) + "/emberfall-capture";
    const int code =
        Testing::RunCommand("cd " + Testing::ShellQuote(here.string()) + " && " + Testing::ShellQuote(tool) +
                            " --still 1 --size 64x36 --out still.png >/dev/null 2>&1");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(here / "still.png"));
}

} // namespace
} // namespace QuillonGL
