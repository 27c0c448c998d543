// The browser program. The page starts it with the player's options (the show plays as on the desktop), or,
// in its capture mode, with the capture tool's "--still T --size WxH --out FILE": the frame at time T is
// then rendered as the capture tool renders it (every earlier frame stepped at 60 per second, the spectrum
// read on the offline clock), written as a PNG in the page's file system and handed to the page with what
// the page needs to check it.
#include "CaptureOptions.h"
#include "CapturedFrame.h"
#include "ShowRenderer.h"
#include "demo/DemoOne.h"
#include "demo/ShowMain.h"
#include "music/MusicStream.h"
#include "platform/AudioDevice.h"
#include "platform/AudioOutput.h"
#include "platform/DataFolder.h"
#include "platform/GL.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

// Tells the page the still is done: its file, or the reason there is none, and the checks' findings.
void ReportStill(const std::string& path, const std::string& error, unsigned int glError, size_t musicSamples,
                 const std::vector<float>& spectrum)
{
    std::string spectrumText;
    for (float value : spectrum)
    {
        char number[32];
        std::snprintf(number, sizeof(number), "%s%.9g", spectrumText.empty() ? "" : " ", value);
        spectrumText += number;
    }
    EM_ASM(
        {
            Module.stillDone({
                path : UTF8ToString($0),
                error : UTF8ToString($1),
                glError : $2,
                musicSamples : $3,
                spectrum : UTF8ToString($4)
            });
        },
        path.c_str(), error.c_str(), glError, static_cast<double>(musicSamples), spectrumText.c_str());
}

int RenderStill(int argc, char** argv)
{
    CaptureOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error) || !options.still)
    {
        ReportStill("", error.empty() ? "a still needs --still T" : error, 0, 0, {});
        return 2;
    }
    if (!EnterDataFolder("emberfall"))
    {
        ReportStill("", "no data/ folder in the page's files", 0, 0, {});
        return 1;
    }
    ShowRenderer show(options.fps);
    if (!show.Open(options.width, options.height, error))
    {
        ReportStill("", error, 0, 0, {});
        return 1;
    }
    show.AdvanceTo(show.clock.FrameAt(options.stillTime));
    CapturedFrame picture;
    show.Render(picture);
    // Anything the browser refused over loading, stepping and drawing.
    const unsigned int glError = glGetError();

    std::vector<float> music;
    DecodeSoundFile("data/music.wav", music);
    std::vector<float> spectrum(512, 0.0f);
    if (show.demo->music != nullptr)
        AudioChannelGetData(show.demo->music->channel, spectrum.data(), AudioDataFFT1024);

    if (!picture.WritePng(options.out, error))
    {
        ReportStill("", error, glError, music.size(), spectrum);
        return 1;
    }
    ReportStill(options.out, "", glError, music.size(), spectrum);
    return 0;
}

} // namespace
} // namespace QuillonGL

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--still")
            return QuillonGL::RenderStill(argc, argv);
    return QuillonGL::PlayShow(argc, argv);
}
