#pragma once

namespace QuillonGL
{

// Makes `unit` active and binds `texture` to it; the unit stays active afterwards.
void BindTexture2D(unsigned int unit, unsigned int texture);
void BindCubeMap(unsigned int unit, unsigned int texture);

} // namespace QuillonGL
