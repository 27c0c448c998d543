/*
 * Builds the music record of the frame the renderer last drew: the decoded piece's length in
 * samples and the spectrum read from the show's channel. Json writes both as one object.
 */
#include "demo/MusicReport.h"

#include "demo/DemoOne.h"
#include "demo/ShowRenderer.h"
#include "music/MusicStream.h"
#include "platform/AudioDevice.h"
#include "platform/AudioOutput.h"

#include <cstdio>

namespace QuillonGL
{

MusicReport MusicReport::Of(const ShowRenderer& show)
{
    MusicReport report;
    std::vector<float> music;
    if (DecodeSoundFile("data/music.wav", music))
        report.samples = music.size();
    // Zero-filled first, so a show with no music still reports 512 numbers.
    report.spectrum.assign(512, 0.0f);
    if (show.demo != nullptr && show.demo->music != nullptr)
        AudioChannelGetData(show.demo->music->channel, report.spectrum.data(), AudioDataFFT1024);
    return report;
}

std::string MusicReport::Json() const
{
    std::string text = "{\"musicSamples\": " + std::to_string(samples) + ", \"spectrum\": [";
    for (size_t i = 0; i < spectrum.size(); ++i)
    {
        char number[32];
        // Nine significant digits tell every float apart.
        std::snprintf(number, sizeof(number), "%s%.9g", i == 0 ? "" : ", ", spectrum[i]);
        text += number;
    }
    return text + "]}";
}

} // namespace QuillonGL
