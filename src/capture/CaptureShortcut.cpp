#include "CaptureShortcut.h"

#include "NotificationCenter.h"
#include "ShortcutPreset.h"

CaptureShortcut::CaptureShortcut(QObject *parent)
    : QObject(parent)
{
    NotificationCenter::defaultCenter()->observe(QLatin1String(ShortcutPresets::changedNotification), this,
                                                 [this](const QVariant &) { Q_EMIT keysTextChanged(); });
}

QString CaptureShortcut::keysText() const
{
    return ShortcutPresets::keySequenceText(ShortcutPresets::current());
}
