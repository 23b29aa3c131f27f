#pragma once

#include "VorlaEvidence.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <qqmlintegration.h>

// What an evidence tile shows and does: the design's still image (a video's poster), its
// name as the tooltip, and a click that opens the design's reference page from "My Vorla".
class VorlaEvidenceTileModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A VorlaEvidence; anything else is no design.
    Q_PROPERTY(QVariant design READ design WRITE setDesign NOTIFY designChanged)
    Q_PROPERTY(QString name READ name NOTIFY designChanged)
    Q_PROPERTY(QUrl imageURL READ imageURL NOTIFY designChanged)

public:
    static const QString origin; // "My Vorla"

    explicit VorlaEvidenceTileModel(QObject *parent = nullptr);

    QVariant design() const { return QVariant::fromValue(m_design); }
    void setDesign(const QVariant &design);
    QString name() const { return m_design.name; }
    QUrl imageURL() const;

    // Asks the main window for the design's reference page.
    Q_INVOKABLE void open() const;

Q_SIGNALS:
    void designChanged();

private:
    VorlaEvidence m_design;
};
