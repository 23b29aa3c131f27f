#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <qqmlintegration.h>

// Turns the designs a page hands to a section (a list of VorlaEvidence, as it is or already
// as a QML list) into a model a Repeater shows, one VorlaEvidence per entry.
class VorlaEvidenceList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit VorlaEvidenceList(QObject *parent = nullptr);

    Q_INVOKABLE static QVariantList items(const QVariant &evidence);
};
