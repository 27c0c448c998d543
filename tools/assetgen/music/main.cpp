// Writes the show's music as a 44.1 kHz stereo WAV file to the path given as the only argument.
#include "Score.h"
#include "WavWriter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: assetgen-music OUT.wav\n");
        return 2;
    }
    const QuillonGL::Music::Stereo piece = QuillonGL::Music::RenderPiece();
    return QuillonGL::Music::WriteWav16(argv[1], piece) ? 0 : 1;
}
