#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

class AnnotatedDesignList;

// What one card of the annotations page shows of the design at `index` of `list`, read in C++
// when the card is handed another index or the cards change. A page that reuses the card for
// another design makes no script object of the card as a whole: only its notes and pins become
// script values, where the card's note rows and pins read them.
class AnnotationCardFields : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AnnotatedDesignList *list READ list WRITE setList NOTIFY listChanged FINAL)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged FINAL)
    Q_PROPERTY(QString designID READ designID NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool available READ available NOTIFY cardChanged FINAL)
    Q_PROPERTY(QUrl imageURL READ imageURL NOTIFY cardChanged FINAL)
    Q_PROPERTY(QVariantList notes READ notes NOTIFY cardChanged FINAL)
    Q_PROPERTY(QVariantList pins READ pins NOTIFY cardChanged FINAL)

public:
    explicit AnnotationCardFields(QObject *parent = nullptr);

    AnnotatedDesignList *list() const { return m_list; }
    void setList(AnnotatedDesignList *list);
    int index() const { return m_index; }
    void setIndex(int index);

    QString designID() const { return m_designID; }
    QString name() const { return m_name; }
    QString subtitle() const { return m_subtitle; }
    bool available() const { return m_available; }
    QUrl imageURL() const { return m_imageURL; }
    QVariantList notes() const { return m_notes; }
    QVariantList pins() const { return m_pins; }

Q_SIGNALS:
    void listChanged();
    void indexChanged();
    void cardChanged();

private:
    // Reads the card again; empty outside the list.
    void read();

    QPointer<AnnotatedDesignList> m_list;
    QMetaObject::Connection m_contentConnection;
    int m_index = -1;
    QString m_designID;
    QString m_name;
    QString m_subtitle;
    bool m_available = false;
    QUrl m_imageURL;
    QVariantList m_notes;
    QVariantList m_pins;
};
