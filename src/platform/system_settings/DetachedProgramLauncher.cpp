#include "DetachedProgramLauncher.h"

#include <QProcess>
#include <QStandardPaths>

QString DetachedProgramLauncher::findExecutable(const QString &name) const
{
    return QStandardPaths::findExecutable(name);
}

bool DetachedProgramLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
