#include "AdjustPreview.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether any kind of the set changes a picture of that size. Kinds that change nothing keep
// the size, so the first kind with an effect is found at the size the picture has now.
bool AnyChanges(TAdjustKinds kinds, const TAdjustParameters &parameters, QSize size)
{
    return std::any_of(std::begin(AllAdjustKinds), std::end(AllAdjustKinds), [&](TAdjustKind kind) {
        return kinds.Contains(kind) && !IsNeutral(kind, parameters, size);
    });
}

} // namespace

void TAdjustPreview::NewPicture(const QImage &picture)
{
    FBasePicture = picture;
    FCache = picture;
    FShown = picture;
    Reset();
}

void TAdjustPreview::Reset()
{
    FPending = {};
    FCached = {};
    FModified = {};
}

bool TAdjustPreview::Update(const TAdjustParameters &parameters)
{
    if (FPending.IsEmpty())
        return false;
    RefreshCache(parameters);
    ShowCacheWithPending(parameters);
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
        // The cache holds a kind that is pending now or no longer has an effect.
        FCache = FBasePicture;
        FCached = others;
        ApplyAdjustments(FCache, FCached, parameters);
    }
}

void TAdjustPreview::ShowCacheWithPending(const TAdjustParameters &parameters)
{
    if (!AnyChanges(FPending, parameters, FCache.size())) {
        FPending = {};
        FShown = FCache;
        return;
    }
    QImage &shown = CopyOfCache();
    ApplyAdjustments(shown, FPending, parameters);
    FShown = shown;
}

// The cache's pixels in the buffer whose turn it is, written over its old pixels when nobody
// else holds them and the size and format agree.
QImage &TAdjustPreview::CopyOfCache()
{
    QImage &buffer = FBuffers[FNextBuffer];
    FNextBuffer = 1 - FNextBuffer;
    if (buffer.size() == FCache.size() && buffer.format() == FCache.format() &&
        buffer.isDetached() && buffer.bytesPerLine() == FCache.bytesPerLine())
        std::memcpy(buffer.bits(), FCache.constBits(), std::size_t(FCache.sizeInBytes()));
    else
        buffer = FCache.copy();
    return buffer;
}
