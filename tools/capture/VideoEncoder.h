#pragma once

#include <string>
#include <sys/types.h>

namespace QuillonGL
{

class CapturedFrame;

// Encodes frames into a video file through ffmpeg, run as a separate process that reads raw RGB frames
// from a pipe; the sound is a stretch of an audio file, cut to the video's length.
class VideoEncoder
{
public:
    VideoEncoder() = default;
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;
    // Closes the pipe and waits for the encoder if the caller did not.
    ~VideoEncoder();

    // Starts the encoder for `frameCount` frames of width x height at `fps` into `path`, with the audio
    // of `audioPath` from `audioStart` seconds on (no sound when `audioPath` is empty). False with
    // `error` when the encoder cannot be started.
    bool Open(const std::string& path, int width, int height, double fps, long long frameCount,
              const std::string& audioPath, double audioStart, std::string& error);
    // Hands one frame to the encoder; false with `error` when it has stopped taking frames.
    bool Write(const CapturedFrame& frame, std::string& error);
    // Ends the input and waits for the encoder; false with `error` unless it finished cleanly.
    bool Close(std::string& error);

    // The encoder program, looked up on PATH.
    std::string program = "ffmpeg";

private:
    int pipeFd = -1;
    pid_t pid = -1;
    int width = 0;
    int height = 0;
};

} // namespace QuillonGL
