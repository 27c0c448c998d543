/*
 * Runs the encoder as a child process whose standard input is the read end of a pipe, and writes
 * each frame's raw RGB bytes into the write end. Close shuts the pipe so the encoder sees the end
 * of its input, then waits for it and judges its exit status. Open must succeed before Write is
 * called. Close may be called any number of times, and the destructor calls it as well.
 */
#include "VideoEncoder.h"

#include "demo/CapturedFrame.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace QuillonGL
{

namespace
{

std::string Number(double value)
{
    char text[64];
    // %.9g keeps enough digits for rates such as 29.97 without trailing zeros.
    std::snprintf(text, sizeof(text), "%.9g", value);
    return text;
}

} // namespace

VideoEncoder::~VideoEncoder()
{
    std::string ignored;
    Close(ignored);
}

bool VideoEncoder::Open(const std::string& path, int frameWidth, int frameHeight, double fps,
                        long long frameCount, const std::string& audioPath, double audioStart,
                        std::string& error)
{
    if (pid > 0)
    {
        error = "the video encoder is already running";
        return false;
    }
    width = frameWidth;
    height = frameHeight;
    // 300 frames at 30 fps gives "10". This length cuts both the audio input and the output, so
    // the file ends with the last frame even when the sound runs longer.
    const std::string duration = Number(double(frameCount) / fps);

    // Input 0 is raw rgb24 frames from standard input; raw video has no header, so its size and
    // rate must be given here.
    std::vector<std::string> args = {
        program,      "-hide_banner", "-loglevel",   "error",
        "-nostdin",   "-y",           "-f",          "rawvideo",
        "-pix_fmt",   "rgb24",        "-video_size", std::to_string(width) + "x" + std::to_string(height),
        "-framerate", Number(fps),    "-i",          "pipe:0"};
    if (!audioPath.empty())
    {
        // Seeking on the input is exact for PCM, so the sound starts on the first frame's sample.
        args.insert(args.end(), {"-ss", Number(audioStart), "-t", duration, "-i", audioPath, "-map", "0:v:0",
                                 "-map", "1:a:0", "-c:a", "aac", "-b:a", "192k"});
    }
    // These output options follow every input. yuv420p is the pixel format most players decode,
    // and +faststart moves the index to the front of the file.
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p",
                             "-movflags", "+faststart", "-t", duration, path});
    std::vector<char*> argv;
    // argv points into the strings of `args`, so `args` must stay alive until the spawn call has
    // returned.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int fds[2];
    // O_CLOEXEC keeps both ends out of the child; the dup2 action gives the child a copy of the
    // read end as its standard input, and that copy is not close-on-exec.
    if (pipe2(fds, O_CLOEXEC) != 0)
    {
        error = std::string("cannot make a pipe for the video encoder: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its read end at once; if it kept one, writes would never fail after the
    // encoder exits.
    close(fds[0]);
    if (spawned != 0)
    {
        pid = -1;
        close(fds[1]);
        error = "cannot start " + program + " (" + std::strerror(spawned) + "); it encodes the video";
        return false;
    }
    // An encoder that quits early must show up as a failed write, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    pipeFd = fds[1];
    return true;
}

bool VideoEncoder::Write(const CapturedFrame& frame, std::string& error)
{
    if (pipeFd < 0)
    {
        error = "the video encoder is not running";
        return false;
    }
    if (frame.width != width || frame.height != height)
    {
        error = "a frame of the wrong size reached the video encoder";
        return false;
    }
    const uint8_t* data = frame.rgb.data();
    size_t left = frame.rgb.size();
    while (left > 0)
    {
        // write may take fewer bytes than asked, so the loop carries on from where it stopped and
        // retries after a signal interruption.
        const ssize_t written = write(pipeFd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            error = program + " stopped taking frames (" + std::strerror(errno) + ")";
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

bool VideoEncoder::Close(std::string& error)
{
    // Closing the write end is what ends the encoder's input; only then can waiting for it finish.
    if (pipeFd >= 0)
        close(pipeFd);
    pipeFd = -1;
    if (pid <= 0)
        return true;
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    pid = -1;
    if (waited < 0)
    {
        error = "lost track of " + program + ": " + std::strerror(errno);
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    // A nonzero exit code is reported as a number; an encoder that did not exit normally is
    // reported as killed.
    error = program + (WIFEXITED(status) ? " failed with exit code " + std::to_string(WEXITSTATUS(status))
                                         : std::string(" was killed"));
    return false;
}

} // namespace QuillonGL
