#include "MotionUploadStage.h"

QString MotionUploadStage::text() const
{
    switch (kind) {
    case Kind::preparing:
        return QStringLiteral("preparing");
    case Kind::uploading:
        return QStringLiteral("uploading(%1)").arg(percent);
    case Kind::processing:
        return QStringLiteral("processing");
    case Kind::analyzing:
        return QStringLiteral("analyzing");
    }
    return {};
}

QString MotionUploadStage::name() const
{
    return kind == Kind::uploading ? QStringLiteral("uploading") : text();
}
