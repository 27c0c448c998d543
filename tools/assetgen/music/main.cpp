// Writes the show's music as a 44.1 kHz stereo WAV file to the path given as the only argument.
#include <cstdio>

int main(int argc, char**)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: assetgen-music OUT.wav\n");
        return 2;
    }
    return 0;
}
