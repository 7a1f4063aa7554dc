#pragma once

// The adjust frame's preview, apart from its widgets and its timer: the picture as loaded, a
// cache of it with the changed kinds that are not being edited, and the three sets of kinds
// that say what the cache holds, what changed since the last preview and what had an effect.
//
// Pictures are shared copies: the base, the cache and the shown picture cost nothing until one
// of them is written, and the shown picture is made in a buffer of its own that is reused from
// one preview to the next while nobody else holds it.

#include "Adjustments.h"

#include <QImage>

#include <array>

class TAdjustPreview {
public:
    const QImage &BasePicture() const { return FBasePicture; }
    const QImage &Cache() const { return FCache; }
    // The picture as last previewed: the base with every kind of Modified applied.
    const QImage &Shown() const { return FShown; }
    // Shown shrunk to the screen size asked at the last Update, when the pass that made Shown
    // made it on the way; else null.
    const QImage &ShownShrunk() const { return FShownShrunk; }

    // Kinds changed since the last preview.
    TAdjustKinds Pending() const { return FPending; }
    // Kinds applied to Cache.
    TAdjustKinds Cached() const { return FCached; }
    // Kinds that had an effect at the last preview; not empty means the picture is changed.
    TAdjustKinds Modified() const { return FModified; }

    // The picture becomes the base and the shown picture; the sets are emptied.
    void NewPicture(const QImage &picture);
    // Empties the three sets.
    void Reset();
    void Schedule(TAdjustKind kind) { FPending.Add(kind); }

    // Recomputes Shown from the base with the parameters as they are now, applying again only
    // the pending kinds when the cache allows, and asks for ShownShrunk at screenSize when that
    // is valid. Returns false (and changes nothing) when no kind is pending.
    bool Update(const TAdjustParameters &parameters, QSize screenSize = QSize());

private:
    QImage FBasePicture;
    QImage FCache;
    QImage FShown;
    QImage FShownShrunk;
    struct TBuffer {
        QImage picture;
        TShrunkCopy shrunk;
    };
    // Two buffers take turns, so the one written is not the one the view still shows.
    std::array<TBuffer, 2> FBuffers;
    std::size_t FNextBuffer = 0;
    TAdjustKinds FPending;
    TAdjustKinds FCached;
    TAdjustKinds FModified;

    void RefreshCache(const TAdjustParameters &parameters);
    void ShowCacheWithPending(const TAdjustParameters &parameters, QSize screenSize);
};
