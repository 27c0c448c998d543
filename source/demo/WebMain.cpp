// The browser program. The page starts it with the player's options (the show plays as on the desktop), or,
// in its capture mode, with the capture tool's "--still T --size WxH --out FILE": the frame at time T is
// then rendered as the capture tool renders it (every earlier frame stepped at 60 per second, the spectrum
// read on the offline clock), written as a PNG in the page's file system and handed to the page with what
// the page needs to check it.
#include "demo/CaptureOptions.h"
#include "demo/CapturedFrame.h"
#include "demo/MusicReport.h"
#include "demo/PlayOptions.h"
#include "demo/ShowMain.h"
#include "demo/ShowRenderer.h"
#include "platform/DataFolder.h"
#include "platform/GL.h"

#include <emscripten.h>

#include <string>

namespace QuillonGL
{
namespace
{

// Tells the page the still is done: its file, or the reason there is none, the GL error the browser had
// by then, and what the music read.
void ReportStill(const std::string& path, const std::string& error, unsigned int glError,
                 const MusicReport& music)
{
    EM_ASM(
        {
            const result = JSON.parse(UTF8ToString($3));
            result.path = UTF8ToString($0);
            result.error = UTF8ToString($1);
            result.glError = $2;
            Module.stillDone(result);
        },
        path.c_str(), error.c_str(), glError, music.Json().c_str());
}

int RenderStill(int argc, char** argv)
{
    CaptureOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error) || !options.still)
    {
        ReportStill("", error.empty() ? "a still needs --still T" : error, 0, {});
        return 2;
    }
    if (!EnterDataFolder("emberfall"))
    {
        ReportStill("", "no data/ folder in the page's files", 0, {});
        return 1;
    }
    ShowRenderer show(options.fps);
    if (!show.Open(options.width, options.height, error))
    {
        ReportStill("", error, 0, {});
        return 1;
    }
    show.AdvanceTo(show.clock.FrameAt(options.stillTime));
    CapturedFrame picture;
    show.Render(picture);
    // Anything the browser refused over loading, stepping and drawing.
    const unsigned int glError = glGetError();

    const MusicReport music = MusicReport::Of(show);
    if (!picture.WritePng(options.out, error))
    {
        ReportStill("", error, glError, music);
        return 1;
    }
    ReportStill(options.out, "", glError, music);
    return 0;
}

} // namespace
} // namespace QuillonGL

// Why the page's ?start= value would be refused by the player, or "" when it would be taken: the page says so
// before the viewer clicks, in the player's own words.
extern "C" EMSCRIPTEN_KEEPALIVE const char* EmberfallStartError(const char* value)
{
    static std::string error;
    error.clear();
    const char* argv[] = {"emberfall", "--start", value};
    QuillonGL::PlayOptions options;
    options.Parse(3, argv, error);
    return error.c_str();
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--still")
            return QuillonGL::RenderStill(argc, argv);
    return QuillonGL::PlayShow(argc, argv);
}
