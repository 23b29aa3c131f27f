#pragma once

#include "SampleImageFollower.h"
#include "ShellDateFormat.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a list row shows of the design its image shows, as plain typed properties: the name,
// the note, the category, the favourite mark, the date and the first four palette colours.
// Made here from the image's design each time a reused row is handed another one, so that the
// row's bindings read no design: each read of a design in a binding copies it into a
// JavaScript object, and the palette as a JavaScript array had its dots made anew for every
// row, so a list scrolled through thousands of designs kept the engine collecting garbage.
// The age is written here too ("2 days ago"), and again as the time moves on: written in the
// row's binding, each row handed another design made a date, a method and a text of the engine's.
class SampleRowFields : public SampleImageFollower
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString note READ note NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString categoryName READ categoryName NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY fieldsChanged FINAL)
    // The design's age in abbreviated units, as ShellDateFormat.abbreviated writes it.
    Q_PROPERTY(QString age READ age NOTIFY ageChanged FINAL)

public:
    static constexpr int maxPaletteDots = 4;

    explicit SampleRowFields(QObject *parent = nullptr);

    QString name() const { return m_name; }
    QString note() const { return m_note; }
    QString categoryName() const { return m_categoryName; }
    bool isFavorite() const { return m_isFavorite; }
    QString age() const { return m_age; }
    // The palette dots' colours: the first four of the design's tokens (LibraryListRowDots).
    QList<QColor> palette() const { return m_palette; }

Q_SIGNALS:
    void fieldsChanged();
    void ageChanged();

protected:
    void show(const Sample &sample) override;

private:
    void updateAge();

    ShellDateFormat m_dates; // announces each tick of the time the ages move on with
    QString m_name;
    QString m_note;
    QString m_categoryName;
    bool m_isFavorite = false;
    QDateTime m_createdAt; // what the age is written from
    QString m_age;
    QList<QColor> m_palette;
};
