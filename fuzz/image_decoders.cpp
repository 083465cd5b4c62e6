// Every image reader on the same bytes: each must return an image or null, never crash.
#include <cstddef>
#include <cstdint>

#include "engine/graphics/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA;
    DecodeWebP(data, size, width, height);
    DecodeJPEG(data, size, width, height);
    DecodePNG(data, size, width, height, format);
    DecodePVR(data, size, width, height);
    DecodeParticleImage(data, size, width, height);
    return 0;
}
