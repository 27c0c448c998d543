// Model import in the browser: the desktop importer's library is not built for the web, and the show's
// models are all OBJ text, so the portable reader is the platform's reader there.
#include "platform/ModelImport.h"

namespace QuillonGL
{

bool ImportModelFile(const std::string& path, std::vector<ImportedMesh>& meshes, std::string& error)
{
    return ImportObjFile(path, meshes, error);
}

} // namespace QuillonGL
