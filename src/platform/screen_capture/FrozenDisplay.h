#pragma once

#include <QImage>
#include <QPointer>
#include <QScreen>

// One screen as it looked when a region capture began: the screen and every pixel of it. The
// image measures the screen's geometry times its device pixel ratio and carries that ratio.
struct FrozenDisplay
{
    QPointer<QScreen> screen;
    QImage image;
};
