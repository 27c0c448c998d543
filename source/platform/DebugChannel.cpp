/*
 * Writes debug text to standard error unchanged; null text writes nothing.
 */
#include "platform/DebugChannel.h"

#include <cstdio>

namespace QuillonGL
{

void OutputDebugText(const char* text)
{
    if (text != nullptr)
        std::fputs(text, stderr);
}

} // namespace QuillonGL
