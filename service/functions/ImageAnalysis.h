#pragma once

#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <QString>

// The design tokens that the pixels of a screenshot show, as the JSON object a model's
// analysis reply holds: the palette with roles, the colour analysis, the density and
// whitespace, the aspect and a platform guess from the size. What pixels cannot tell (text,
// type sizes, names, categories) is left out rather than made up. Deterministic: the same
// picture always gives the same tokens.
namespace ImageAnalysis {

struct PlatformGuess
{
    QString platform;       // a platform code ("ios_app", …, "unknown")
    double confidence = 0;
    QString deviceClass;    // "phone", "tablet", "desktop" or "unknown"
    QString identity;       // "ios" or "android" when the size says so; empty otherwise
};

QJsonObject analyze(const QImage &image);

PlatformGuess guessPlatform(QSize size);
// "16:10", "9:19.5", "3:2"…: the nearest common ratio, else the reduced one.
QString aspectRatio(QSize size);
QString orientation(QSize size);

} // namespace ImageAnalysis
