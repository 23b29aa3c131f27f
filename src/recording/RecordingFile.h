#pragma once

#include <QString>

#include <functional>

// The finished recording's movie file, removed when its last holder lets go of it. The trim
// sheet holds it while it shows; an export reading it holds it too, so closing the sheet in
// the middle of an export removes the file only once the export has ended.
class RecordingFile
{
public:
    using Remover = std::function<void(const QString &path)>;

    RecordingFile(QString path, Remover remove);
    ~RecordingFile();
    RecordingFile(const RecordingFile &) = delete;
    RecordingFile &operator=(const RecordingFile &) = delete;

    const QString &path() const { return m_path; }

private:
    QString m_path;
    Remover m_remove;
};
