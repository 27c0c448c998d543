/*
 * Draws a one-line bar that is rewritten in place with a carriage return. Redraws are limited to
 * one every 250 ms, except on the last frame. The time left is estimated from the mean rate since
 * the bar was made.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace QuillonGL
{

namespace
{

constexpr int barWidth = 30;
constexpr auto redrawInterval = std::chrono::milliseconds(250);

std::string Clock(double seconds)
{
    // Rounds to whole seconds and shows m:ss below an hour and h:mm:ss from 3600 on, e.g. 3725 s
    // is "1:02:05".
    const long long total = std::llround(seconds);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof(text), "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof(text), "%lld:%02lld", total / 60, total % 60);
    return text;
}

} // namespace

ProgressBar::ProgressBar(long long total, std::FILE* stream)
    : total(total), stream(stream), start(std::chrono::steady_clock::now()), lastDraw(start)
{
}

std::string ProgressBar::Format(long long done, long long total, double seconds)
{
    // Integer division fills 30 × done / total marks, e.g. 7 of 20 frames gives 10 marks; a total
    // of zero shows a full bar.
    const int filled = total > 0 ? std::clamp(int(barWidth * done / total), 0, barWidth) : barWidth;
    std::string line = "[";
    line.append(size_t(filled), '#').append(size_t(barWidth - filled), '.').append("] ");
    line += std::to_string(done) + "/" + std::to_string(total) + " frames";
    if (done > 0 && seconds > 0.0)
    {
        const double rate = double(done) / seconds;
        char text[64];
        std::snprintf(text, sizeof(text), "  %.1f fps", rate);
        line += text;
        // The remaining frames divided by the mean rate, e.g. 100 frames left at 2.5 fps is 40 s,
        // shown as "0:40".
        line += "  " + Clock(double(total - done) / rate) + " left";
    }
    else
        line += "  -- fps  --:-- left";
    return line;
}

void ProgressBar::Step()
{
    ++done;
    const auto now = std::chrono::steady_clock::now();
    // The first step always draws because nothing has been drawn yet, and so does the step that
    // reaches the total.
    if (done < total && drawn && now - lastDraw < redrawInterval)
        return;
    lastDraw = now;
    drawn = true;
    const double seconds = std::chrono::duration<double>(now - start).count();
    // Padding clears what a longer previous line left behind.
    std::fprintf(stream, "\r%-72s", Format(done, total, seconds).c_str());
    std::fflush(stream);
}

void ProgressBar::Finish()
{
    if (drawn)
        std::fputc('\n', stream);
    std::fflush(stream);
    // Resetting the flag keeps a second Finish from printing another newline.
    drawn = false;
}

} // namespace QuillonGL
