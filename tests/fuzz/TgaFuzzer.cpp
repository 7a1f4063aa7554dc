/*
 * Runs the same codec check on TGA, also keeping alpha.
 */
#include "CodecFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TFuzzedCodec Tga{ReadTgaHeader, DecodeTga, EncodeTga, true, CodecSupport::TgaMaxSide};
    return FuzzCodec(Tga, data, size);
}
