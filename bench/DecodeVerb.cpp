// glimmora-bench decode IN: loads IN as the program does (turned upright) and writes nothing,
// so that decoding is timed apart from any output.
#include "BenchVerb.h"

#include "PictureIO.h"

namespace {

int Decode(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        throw EPictureError("decode needs IN");
    LoadPicture(QString::fromStdString(args[0]));
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(decode, "decode", "IN", Decode);
