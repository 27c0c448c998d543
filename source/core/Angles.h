#pragma once

namespace QuillonGL
{

// Degrees to radians with the single-precision factor the show uses for every angle it writes in degrees.
constexpr float degreesToRadians = 0.0174532924f;

} // namespace QuillonGL
