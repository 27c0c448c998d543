#pragma once

namespace QuillonGL
{

// The player: reads its options (see PlayOptions), finds data/ and plays the show; returns what the program
// should exit with. The desktop program is this alone; the browser's passes it the page's options.
int PlayShow(int argc, char** argv);

} // namespace QuillonGL
