#pragma once

// The transition effects of the slide show: each draws one frame of the change from one picture
// to the next at a given progress. Both pictures are renditions of what the screen shows (the
// same size, opaque 32-bit pixels), so a frame costs a pass over the screen's pixels whatever the
// pictures' own sizes.

#include <QImage>

#include <array>
#include <cstdint>

// Numbered as the slide show draws them; iettNone is no transition and is never drawn.
enum class TTransitionEffect {
    iettNone,
    iettCrossDissolve,
    iettFadeOut,
    iettFadeIn,
    iettFadeOutIn,
    iettLeftRight1,
    iettLeftRight2,
    iettRightLeft1,
    iettRightLeft2,
    iettUpDown1,
    iettUpDown2,
    iettDownUp1,
    iettDownUp2,
    iettFromUpLeft,
    iettFromUpRight,
    iettFromBottomLeft,
    iettFromBottomRight,
    iettMoveLeftRight1,
    iettMoveLeftRight2,
    iettMoveRightLeft1,
    iettMoveRightLeft2,
    iettMoveUpDown1,
    iettMoveUpDown2,
    iettMoveDownUp1,
    iettMoveDownUp2,
    iettRandomPoints,
    iettRandomBoxes,
    iettCenter1,
    iettCenter2,
    iettCenterZoom1,
};

constexpr int TransitionEffectCount = 29;

// The effects 1 to 29 in order.
std::array<TTransitionEffect, TransitionEffectCount> TransitionEffects();
// "iettCrossDissolve" and so on.
const char *TransitionEffectName(TTransitionEffect effect);
// One of the effects 1 to 29, each equally likely.
TTransitionEffect RandomTransitionEffect();

// Draws the frame of the change from `from` to `to` at progress (clamped to 0..1) into target,
// which is made the pictures' size in Format_RGB32 (its buffer is kept when it fits).
//
// Progress 0 shows `from` and 1 shows `to`, except that the fades pass through black: iettFadeIn
// starts black, iettFadeOut ends black until progress 1 shows `to`. Wipes (1: hard edge, 2: soft
// edge) uncover `to` from the side named first; the corner effects grow `to` from that corner;
// the moves slide `to` in from the side named first (1: over `from`, 2: pushing `from` out);
// iettCenter1 opens `to` from the centre, iettCenter2 closes `from` into it; iettCenterZoom1
// grows the whole of `to` from the centre. seed scatters the random points and boxes: with one
// seed, what a frame shows of `to` stays shown at every later progress.
//
// Both pictures must have the same size and Format_RGB32 or Format_ARGB32 (opaque).
void DrawTransition(TTransitionEffect effect, double progress, const QImage &from, const QImage &to, QImage &target,
                    std::uint32_t seed = 0);
