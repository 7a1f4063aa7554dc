// glimmora-bench thumbnail IN OUT.png: the 128 x 128-bounded thumbnail the strip shows.
#include "BenchVerb.h"

#include "PictureIO.h"

namespace {

int Thumbnail(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        throw EPictureError("thumbnail needs IN and OUT.png");
    const QImage thumbnail = LoadThumbnail(QString::fromStdString(args[0]), QSize(128, 128));
    SavePicture(thumbnail, QString::fromStdString(args[1]), {});
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(thumbnail, "thumbnail", "IN OUT.png", Thumbnail);
