/* The desktop links Debian's compiled stb library; the browser build compiles the same headers' code here. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
