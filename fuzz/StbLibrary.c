/* stb_image, stb_image_resize and stb_vorbis built from the same system headers as the shipped libstb, so the
   fuzzer sees their branches and the sanitizers their memory. Only the fuzz targets link this. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
/* Without STB_VORBIS_HEADER_ONLY this header is the implementation. */
#include <stb_vorbis.h>
