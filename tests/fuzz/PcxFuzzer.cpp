// PCX, and DCX when the input starts with its magic number.

#include "CodecFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TFuzzedCodec Pcx{ReadPcxHeader, DecodePcx, EncodePcx, false, CodecSupport::PcxMaxSide};
    static const TFuzzedCodec Dcx{ReadDcxHeader, DecodeDcx, EncodeDcx, false, CodecSupport::PcxMaxSide};
    const bool dcx = size >= 4 && data[0] == 0xB1 && data[1] == 0x68 && data[2] == 0xDE && data[3] == 0x3A;
    return FuzzCodec(dcx ? Dcx : Pcx, data, size);
}
