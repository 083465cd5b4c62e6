// BMFont text and sprite records from arbitrary bytes, then measured, split and drawn headless.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/DescFile.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ActiveRenderer) CreateRenderer();
    GetOrCreateTexture("t.png");
    std::string text(reinterpret_cast<const char*>(data), size);
    Font font;
    font.Parse(text);
    std::u16string wide;
    for (size_t i = 0; i + 1 < size; i += 2)
        wide.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    float width = 0.0f;
    float height = 0.0f;
    font.Measure(1.5f, wide, width, height);
    font.Draw(2.0f, wide, PointF(10.0f, 10.0f), true, true, false);
    font.Draw(1.0f, u"ab\\ncd\n\rxy", PointF(0.0f, 0.0f), false, true, true);
    font.Flush(false);

    DescFile file(text);
    std::string tag;
    DescFile body;
    while (file.NextBlock(tag, body)) {
        if (tag != "<Sprite>") continue;
        Sprite sprite(body);
        RectF uv;
        for (int t : {-1, 0, 450, 2147483647}) sprite.GetFrameUV(t, uv);
    }
    DestroyTextures();
    // The null renderer keeps every call for the tests; kept across inputs they would grow without
    // end and look like a leak to the fuzzer, which then scans the heap after every input.
    if (auto* null = dynamic_cast<NullRenderer*>(ActiveRenderer)) null->ClearCalls();
    return 0;
}
