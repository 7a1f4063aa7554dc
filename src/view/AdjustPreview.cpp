#include "AdjustPreview.h"

void TAdjustPreview::NewPicture(const QImage &picture)
{
    FBasePicture = picture;
    FCache = picture;
    FShown = picture;
    FShownShrunk = QImage();
    Reset();
}

void TAdjustPreview::Reset()
{
    FPending = {};
    FCached = {};
    FModified = {};
}

bool TAdjustPreview::Update(const TAdjustParameters &parameters, QSize screenSize)
{
    if (FPending.IsEmpty())
        return false;
    RefreshCache(parameters);
    ShowCacheWithPending(parameters, screenSize);
    FModified = FPending | FCached;
    FPending = {};
    return true;
}

// Brings the cache to the base with the changed kinds that are not pending now.
void TAdjustPreview::RefreshCache(const TAdjustParameters &parameters)
{
    const TAdjustKinds others = FModified - FPending;
    if (FCached == others) {
        if (others.IsEmpty())
            FCache = FBasePicture;
    } else if ((FCached - others).IsEmpty()) {
        // The cache can follow: the new kinds go on top of the ones it holds.
        TAdjustKinds added = others - FCached;
        ApplyAdjustments(FCache, added, parameters);
        FCached = FCached | added;
    } else {
        // The cache holds a kind that is pending now or no longer has an effect: it is made
        // again from the base.
        FCached = others;
        ApplyAdjustments(FBasePicture, FCache, FCached, parameters);
    }
}

// The pending kinds go from the cache into the buffer whose turn it is: the other one may still
// be what the view shows.
void TAdjustPreview::ShowCacheWithPending(const TAdjustParameters &parameters, QSize screenSize)
{
    TBuffer &buffer = FBuffers[FNextBuffer];
    FNextBuffer = 1 - FNextBuffer;
    buffer.shrunk.size = screenSize;
    ApplyAdjustments(FCache, buffer.picture, FPending, parameters, screenSize.isValid() ? &buffer.shrunk : nullptr);
    FShown = buffer.picture;
    FShownShrunk = screenSize.isValid() ? buffer.shrunk.picture : QImage();
}
