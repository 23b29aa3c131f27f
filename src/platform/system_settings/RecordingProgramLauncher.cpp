#include "RecordingProgramLauncher.h"

void RecordingProgramLauncher::addProgram(const QString &name, const QString &path, bool starts)
{
    m_paths.insert(name, path);
    m_starts.insert(path, starts);
}

QString RecordingProgramLauncher::findExecutable(const QString &name) const
{
    return m_paths.value(name);
}

bool RecordingProgramLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    m_launches.append({program, arguments});
    return m_starts.value(program, false);
}
