#include "AnnotationNoteDocument.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Sets `field` to `value` and tells `changed` when they differ.
template<typename T, typename Signal>
bool assign(AnnotationNoteDocument *owner, T &field, const T &value, Signal changed)
{
    if (field == value)
        return false;
    field = value;
    Q_EMIT(owner->*changed)();
    return true;
}

} // namespace

void AnnotationNoteDocument::setTextDocument(QQuickTextDocument *document)
{
    if (m_textDocument == document)
        return;
    m_textDocument = document;
    if (document)
        document->textDocument()->setUndoRedoEnabled(false);
    Q_EMIT textDocumentChanged();
    write();
}

void AnnotationNoteDocument::setNote(const QVariantMap &note)
{
    if (assign(this, m_note, note, &AnnotationNoteDocument::noteChanged))
        write();
}

void AnnotationNoteDocument::setDateFont(const QFont &font)
{
    if (assign(this, m_dateFont, font, &AnnotationNoteDocument::dateFontChanged))
        write();
}

void AnnotationNoteDocument::setDateColor(const QColor &color)
{
    if (assign(this, m_dateColor, color, &AnnotationNoteDocument::dateColorChanged))
        write();
}

void AnnotationNoteDocument::componentComplete()
{
    m_complete = true;
    write();
}

void AnnotationNoteDocument::write()
{
    if (!m_complete || !m_textDocument)
        return;
    QTextCursor cursor(m_textDocument->textDocument());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Line breaks within the one paragraph, as the note was typed.
    QString body = m_note.value(QStringLiteral("body")).toString();
    body.replace(QLatin1Char('\n'), QChar::LineSeparator);
    cursor.insertText(body, QTextCharFormat());
    const QString date = m_note.value(QStringLiteral("date")).toString();
    if (!date.isEmpty()) {
        QTextCharFormat format;
        format.setFont(m_dateFont, QTextCharFormat::FontPropertiesSpecifiedOnly);
        format.setForeground(m_dateColor);
        cursor.insertText(QString(2, QChar::Nbsp) + date, format);
    }
    cursor.endEditBlock();
}
