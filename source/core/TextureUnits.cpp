/*
 * Binds a texture to a numbered unit by making that unit active first, because glBindTexture acts
 * only on the active unit.
 */
#include "core/TextureUnits.h"

#include "platform/GL.h"

namespace QuillonGL
{

void BindTexture2D(unsigned int unit, unsigned int texture)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void BindCubeMap(unsigned int unit, unsigned int texture)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
}

} // namespace QuillonGL
