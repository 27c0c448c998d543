/*
 * Desktop entry point: plays the show with the command line's options.
 */
#include "demo/ShowMain.h"

int main(int argc, char** argv)
{
    return QuillonGL::PlayShow(argc, argv);
}
