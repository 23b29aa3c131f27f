#include "RecordingFile.h"

RecordingFile::RecordingFile(QString path, Remover remove)
    : m_path(std::move(path))
    , m_remove(std::move(remove))
{
}

RecordingFile::~RecordingFile()
{
    if (m_remove && !m_path.isEmpty())
        m_remove(m_path);
}
