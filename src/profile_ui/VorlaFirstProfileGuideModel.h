#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

// The first-profile guide's wording and slot states, from the inputs the page hands it: how
// many of the five designs are in, whether the swipe alternative is met, whether the profile
// can be created or is being created, the connected tool and the page's note.
class VorlaFirstProfileGuideModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int references READ references WRITE setReferences NOTIFY changed)
    Q_PROPERTY(int thumbnailCount READ thumbnailCount WRITE setThumbnailCount NOTIFY changed)
    Q_PROPERTY(bool swipesDone READ swipesDone WRITE setSwipesDone NOTIFY changed)
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY changed)
    Q_PROPERTY(bool creating READ creating WRITE setCreating NOTIFY changed)
    // A connected tool's name; an empty name still counts while `hasConnection` is true.
    Q_PROPERTY(QString connectionName READ connectionName WRITE setConnectionName NOTIFY changed)
    Q_PROPERTY(bool hasConnection READ hasConnection WRITE setHasConnection NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)

    Q_PROPERTY(int filledCount READ filledCount NOTIFY changed)
    // {filled, next, picture} for the five slots.
    Q_PROPERTY(QVariantList slotStates READ slotStates NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(bool showsActions READ showsActions NOTIFY changed)
    Q_PROPERTY(QString readyCaption READ readyCaption NOTIFY changed)
    Q_PROPERTY(QString addedLine READ addedLine NOTIFY changed)
    Q_PROPERTY(QString designsStatus READ designsStatus NOTIFY changed)
    Q_PROPERTY(QString profileStatus READ profileStatus NOTIFY changed)
    Q_PROPERTY(QString toolTitle READ toolTitle NOTIFY changed)
    Q_PROPERTY(QString toolStatus READ toolStatus NOTIFY changed)

public:
    static constexpr int baseSet = 5;

    struct Slot
    {
        bool filled = false;
        bool next = false;
        bool picture = false;
        friend bool operator==(const Slot &, const Slot &) = default;
    };

    explicit VorlaFirstProfileGuideModel(QObject *parent = nullptr);

    int references() const { return m_references; }
    void setReferences(int count);
    int thumbnailCount() const { return m_thumbnails; }
    void setThumbnailCount(int count);
    bool swipesDone() const { return m_swipesDone; }
    void setSwipesDone(bool done);
    bool ready() const { return m_ready; }
    void setReady(bool ready);
    bool creating() const { return m_creating; }
    void setCreating(bool creating);
    QString connectionName() const { return m_connectionName; }
    void setConnectionName(const QString &name);
    bool hasConnection() const { return m_hasConnection; }
    void setHasConnection(bool connected);
    QString note() const { return m_note; }
    void setNote(const QString &note);

    int filledCount() const;
    QList<Slot> slotList() const;
    QVariantList slotStates() const;
    QString title() const;
    QString explanation() const;
    bool showsActions() const { return !m_creating; }
    // Under "Create vorla profile": the note, else "3 of 5 designs added".
    QString readyCaption() const;
    // Before "or swipe 20 designs instead": "3 of 5 added ·".
    QString addedLine() const;
    QString designsStatus() const;
    QString profileStatus() const;
    QString toolTitle() const;
    QString toolStatus() const;

Q_SIGNALS:
    void changed();

private:
    template<typename T>
    void assign(T &field, const T &value);

    int m_references = 0;
    int m_thumbnails = 0;
    bool m_swipesDone = false;
    bool m_ready = false;
    bool m_creating = false;
    QString m_connectionName;
    bool m_hasConnection = false;
    QString m_note;
};
