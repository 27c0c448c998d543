// The picture decoder's implementation, built with the fuzz targets' instrumentation.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
