#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

class AnnotatedDesignList;

// What one card of the annotations page shows of the design at `index` of `list`, read in C++
// when the card is handed another index or the cards change. A page that reuses the card for
// another design makes no script object of the card as a whole: only its notes and pins become
// script values, where the card's note rows and pins read them.
//
// Taking another design costs a card a few milliseconds (its words laid out and drawn again),
// and a scrolled page hands a row's cards theirs all in one step. A card out of sight when
// handed its design (`card`, where the view has placed it) takes it `stagger` frames later
// instead, so that a row's cards take theirs one a frame while the row is still below the
// page's edge; a card in sight takes it at once.
class AnnotationCardFields : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AnnotatedDesignList *list READ list WRITE setList NOTIFY listChanged FINAL)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged FINAL)
    Q_PROPERTY(QQuickItem *card READ card WRITE setCard NOTIFY cardItemChanged FINAL)
    Q_PROPERTY(int stagger READ stagger WRITE setStagger NOTIFY staggerChanged FINAL)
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
    QQuickItem *card() const { return m_card; }
    void setCard(QQuickItem *card);
    int stagger() const { return m_stagger; }
    void setStagger(int frames);
    // Handed another index, the card still shows the design it had.
    bool isWaiting() const { return m_waiting; }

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
    void cardItemChanged();
    void staggerChanged();

private:
    // Reads the card again; empty outside the list.
    void read();
    // Once the view has placed the card: reads it now if it shows, else after `stagger` frames.
    void readWhenPlaced();
    void frameBegun();

    QPointer<AnnotatedDesignList> m_list;
    QMetaObject::Connection m_contentConnection;
    int m_index = -1;
    QPointer<QQuickItem> m_card;
    int m_stagger = 0;
    bool m_read = false; // the card has shown a design
    bool m_waiting = false;
    int m_framesLeft = 0;
    QMetaObject::Connection m_frames;
    QString m_designID;
    QString m_name;
    QString m_subtitle;
    bool m_available = false;
    QUrl m_imageURL;
    QVariantList m_notes;
    QVariantList m_pins;
};
