// Any bytes as "data/cursor.cur": the reader refuses or fills a picture of exactly the asked size.
#include <cstdlib>

#include "engine/platform/CursorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int side : {32, 128}) {
        CursorPicture picture;
        if (!ReadCursorFile(data, size, side, picture)) continue;
        if (picture.rgba.size() != size_t(side) * size_t(side) * 4 || picture.hotX >= side ||
            picture.hotY >= side || picture.hotX < 0 || picture.hotY < 0)
            abort();
    }
    return 0;
}
