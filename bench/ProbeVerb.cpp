// glimmora-bench probe IN: prints the file's WIDTHxHEIGHTxBITSbit as the thumbnail caption shows it.
#include "BenchVerb.h"

#include "PictureIO.h"

#include <cstdio>

namespace {

int Probe(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        throw EPictureError("probe needs IN");
    const TPictureHeader header = ProbePicture(QString::fromStdString(args[0]));
    std::printf("%dx%dx%dbit\n", header.width, header.height, header.bitCount);
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(probe, "probe", "IN", Probe);
