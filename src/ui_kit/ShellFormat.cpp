#include "ShellFormat.h"

#include <QLocale>

ShellFormat::ShellFormat(QObject *parent)
    : QObject(parent)
{
}

QString ShellFormat::count(qint64 value)
{
    return QLocale().toString(value);
}
