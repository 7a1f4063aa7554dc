/*
 * Runs the shared codec check on PSD, written with its alpha.
 */
#include "CodecFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TFuzzedCodec Psd{ReadPsdHeader, DecodePsd, EncodePsd, true, CodecSupport::PsdMaxSide};
    return FuzzCodec(Psd, data, size);
}
