#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickTextDocument>
#include <QString>
#include <qqmlintegration.h>

// Writes one note into a read-only text edit's document: its body, then two no-break spaces and
// its date (none when empty) in `dateFont` and `dateColor`. The text edit shows plain text; the
// formats are set on the document directly, which costs a fraction of parsing the same note as
// HTML each time the page hands a scrolled-in card another design. The document keeps no undo
// history.
class AnnotationNoteDocument : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *textDocument READ textDocument WRITE setTextDocument NOTIFY textDocumentChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY bodyChanged)
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QFont dateFont READ dateFont WRITE setDateFont NOTIFY dateFontChanged)
    Q_PROPERTY(QColor dateColor READ dateColor WRITE setDateColor NOTIFY dateColorChanged)

public:
    using QObject::QObject;

    QQuickTextDocument *textDocument() const { return m_textDocument; }
    void setTextDocument(QQuickTextDocument *document);
    QString body() const { return m_body; }
    void setBody(const QString &body);
    QString date() const { return m_date; }
    void setDate(const QString &date);
    QFont dateFont() const { return m_dateFont; }
    void setDateFont(const QFont &font);
    QColor dateColor() const { return m_dateColor; }
    void setDateColor(const QColor &color);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void textDocumentChanged();
    void bodyChanged();
    void dateChanged();
    void dateFontChanged();
    void dateColorChanged();

private:
    void write();

    QPointer<QQuickTextDocument> m_textDocument;
    QString m_body;
    QString m_date;
    QFont m_dateFont;
    QColor m_dateColor;
    bool m_complete = false;
};
