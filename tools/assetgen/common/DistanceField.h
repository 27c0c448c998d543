#pragma once

#include "common/Image.h"

namespace QuillonGL::AssetGen
{

// Signed distance, in pixels, to the 0.5 edge of a coverage mask: negative inside, positive outside.
class DistanceField
{
public:
    static Image FromCoverage(const Image& mask, int channel = 0);
};

} // namespace QuillonGL::AssetGen
