#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickTextDocument>
#include <QVariantMap>
#include <qqmlintegration.h>

// Writes one note (a {body, date} map) into a read-only text edit's document: its body, then two
// no-break spaces and its date (none when empty) in `dateFont` and `dateColor`. The text edit
// shows plain text; the formats are set on the document directly, which costs a fraction of
// parsing the same note as HTML each time the page hands a scrolled-in card another design. The
// document keeps no undo history.
//
// Declare it before its text edit: objects complete in the reverse of the order they are made, so
// it then writes once the text edit is complete. The text edit lays its document out three times
// as it completes, which costs little while the document is empty.
class AnnotationNoteDocument : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *textDocument READ textDocument WRITE setTextDocument NOTIFY textDocumentChanged)
    Q_PROPERTY(QVariantMap note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(QFont dateFont READ dateFont WRITE setDateFont NOTIFY dateFontChanged)
    Q_PROPERTY(QColor dateColor READ dateColor WRITE setDateColor NOTIFY dateColorChanged)

public:
    using QObject::QObject;

    QQuickTextDocument *textDocument() const { return m_textDocument; }
    void setTextDocument(QQuickTextDocument *document);
    QVariantMap note() const { return m_note; }
    void setNote(const QVariantMap &note);
    QFont dateFont() const { return m_dateFont; }
    void setDateFont(const QFont &font);
    QColor dateColor() const { return m_dateColor; }
    void setDateColor(const QColor &color);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void textDocumentChanged();
    void noteChanged();
    void dateFontChanged();
    void dateColorChanged();

private:
    void write();

    QPointer<QQuickTextDocument> m_textDocument;
    QVariantMap m_note;
    QFont m_dateFont;
    QColor m_dateColor;
    bool m_complete = false;
};
