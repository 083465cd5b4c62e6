// The UTF-16 decoder, the scramblers and the UTF-8 conversions on arbitrary bytes.
#include "engine/core/FileSystem.h"
#include "engine/core/StringUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string plain, scrambled;
    bool decoded = BytesToWideText(data, size, plain, false);
    if (decoded != BytesToWideText(data, size, scrambled, true)) std::abort();

    std::u16string twice = plain;
    ScrambleText(twice);
    ScrambleText(twice);
    if (twice != plain) std::abort();

    // Conversions never fail, and a second round changes nothing.
    std::string utf8 = WideToUtf8(plain);
    if (WideToUtf8(Utf8ToWide(utf8)) != utf8) std::abort();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::u16string fromUtf8 = Utf8ToWide(bytes);
    if (Utf8ToWide(WideToUtf8(fromUtf8)) != fromUtf8) std::abort();
    WideToString(plain);
    std::u16string stripped = plain;
    StripComments(stripped);
    return 0;
}
