#pragma once

namespace QuillonGL
{

// The show is made for a picture 1080 lines high. Whatever is sized in pixels (blur steps, sprites) is
// scaled by this, so it covers the same share of the picture at every size and 1080 lines stay as made.
inline float HeightScale(int height)
{
    return static_cast<float>(height) / 1080.0f;
}

} // namespace QuillonGL
