#pragma once

namespace QuillonGL
{

// Where developer-facing debug text goes: standard error, unbuffered, as written.
void OutputDebugText(const char* text);

} // namespace QuillonGL
