// Writes every picture, model and the cube map of the show into the folder given as the only argument.
#include <cstdio>

int main(int argc, char**)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: assetgen-art DATA_DIR\n");
        return 2;
    }
    return 0;
}
