// glimmora-bench convert IN OUT: loads IN as the program does (turned upright) and saves OUT by
// its extension with the default parameters, keeping the metadata.
#include "BenchVerb.h"

#include "PictureIO.h"

namespace {

int Convert(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        throw EPictureError("convert needs IN and OUT");
    const QString target = QString::fromStdString(args[1]);
    const TLoadedPicture loaded = LoadPicture(QString::fromStdString(args[0]));
    TPictureParams params;
    params.fileName = target;
    params.orientation = loaded.params.orientation;
    params.metadata = loaded.params.metadata;
    SavePicture(loaded.picture, target, params);
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(convert, "convert", "IN OUT", Convert);
