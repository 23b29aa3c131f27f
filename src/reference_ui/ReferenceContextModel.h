#pragma once

#include "NotificationCenter.h"
#include "ReferenceCollectionLink.h"
#include "RelatedReference.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

class ReferenceStore;

// What the reference page's context column shows of its store, and what its clicks do: the
// author and follow button, the accordion of breakdown, palette and collections, the note, the
// details table with its savers, the tags and related designs, and the related sheet's sections.
// Lists that have not loaded (or failed) are simply empty: the column shows no error.
class ReferenceContextModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(Section openSection READ openSection NOTIFY openSectionChanged)
    Q_PROPERTY(bool hasAuthor READ hasAuthor NOTIFY changed)
    Q_PROPERTY(QVariant author READ author NOTIFY changed)
    Q_PROPERTY(QString authorHandle READ authorHandle NOTIFY changed)
    Q_PROPERTY(QString authorTooltip READ authorTooltip NOTIFY changed)
    Q_PROPERTY(bool authorIsPrivate READ authorIsPrivate NOTIFY changed)
    Q_PROPERTY(QString followNote READ followNote NOTIFY changed)
    Q_PROPERTY(QString followNoteHelp READ followNoteHelp NOTIFY changed)
    Q_PROPERTY(bool showsFollow READ showsFollow NOTIFY changed)
    Q_PROPERTY(QString followTitle READ followTitle NOTIFY changed)
    Q_PROPERTY(QVariantList breakdownRows READ breakdownRows NOTIFY changed)
    Q_PROPERTY(QString breakdownPlaceholder READ breakdownPlaceholder NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QVariantList palette READ palette NOTIFY changed)
    Q_PROPERTY(QString collectionsTitle READ collectionsTitle NOTIFY changed)
    Q_PROPERTY(QVariantList collectionRows READ collectionRows NOTIFY changed)
    Q_PROPERTY(QVariantList detailRows READ detailRows NOTIFY changed)
    Q_PROPERTY(QString savesText READ savesText NOTIFY changed)
    Q_PROPERTY(QVariantList saverFaces READ saverFaces NOTIFY changed)
    Q_PROPERTY(QVariantList saverRows READ saverRows NOTIFY changed)
    Q_PROPERTY(QStringList tags READ tags NOTIFY changed)
    Q_PROPERTY(QVariantList relatedRows READ relatedRows NOTIFY changed)
    Q_PROPERTY(bool showsKeepExploring READ showsKeepExploring NOTIFY changed)
    Q_PROPERTY(QVariantList sheetSections READ sheetSections NOTIFY changed)

public:
    // The accordion's sections; None while all are folded.
    enum class Section { None, Breakdown, Palette, Collections };
    Q_ENUM(Section)

    static constexpr int tagLimit = 12;
    static constexpr int relatedLimit = 6;
    static constexpr int saverFaceLimit = 3;
    static constexpr int previewLimit = 5;

    explicit ReferenceContextModel(QObject *parent = nullptr);

    // Tests post to a center of their own; the default center otherwise.
    void setNotificationCenter(NotificationCenter *center) { m_notifications = center; }

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);

    Section openSection() const { return m_openSection; }
    // Opens `section`, closing any other; closes it when it is already open.
    Q_INVOKABLE void toggleSection(ReferenceContextModel::Section section);

    bool hasAuthor() const;
    QVariant author() const;
    QString authorHandle() const;
    QString authorTooltip() const;
    Q_INVOKABLE void openAuthor() const;
    // The owner keeps their profile private: the header shows "Vorla member" and, in place of
    // the follow button, why there is none (followNote, with followNoteHelp as its tooltip).
    bool authorIsPrivate() const;
    QString followNote() const;
    QString followNoteHelp() const;
    bool showsFollow() const;
    QString followTitle() const;
    Q_INVOKABLE void toggleFollow() const;
    QString note() const;
    // {term, detail} per row of the design breakdown; the text shown instead while there is none.
    QVariantList breakdownRows() const;
    QString breakdownPlaceholder() const;

    // {hex, label (upper case), role (words capitalised), color} for every palette colour.
    QVariantList palette() const;
    QString collectionsTitle() const;
    // {name, subtitle, coverURL} per loaded link, in the store's order.
    QVariantList collectionRows() const;
    Q_INVOKABLE void openCollection(int index) const;
    // "<web host>/<owner>/collections/<slug or lower-case id>"; empty without an owner's
    // username. The username and the slug are one path segment each.
    static QUrl collectionURL(const ReferenceCollectionLink &link, const QUrl &webHost);
    static QUrl profileURL(const QString &username, const QUrl &webHost);

    // {title, value} of the rows under "Saves": Uploaded, Views, Category, Platform.
    QVariantList detailRows() const;
    QString savesText() const;
    QVariantList saverFaces() const;
    // {person, label, handle} per loaded saver.
    QVariantList saverRows() const;
    Q_INVOKABLE bool canShowSavers() const;
    Q_INVOKABLE void openSaver(int index) const;

    QStringList tags() const;
    Q_INVOKABLE void searchTag(const QString &tag) const;
    // {name, imageURL} of the first six similar designs, else of the author's.
    QVariantList relatedRows() const;
    bool showsKeepExploring() const;
    Q_INVOKABLE void openRelated(int index) const;

    // {key ("similar"/"byAuthor"), heading, items: [{name, imageURL}]}.
    QVariantList sheetSections() const;
    Q_INVOKABLE void openSheetItem(const QString &key, int index) const;
    QString moreByHeading() const;

Q_SIGNALS:
    void storeChanged();
    void openSectionChanged();
    void changed();

private:
    const QList<RelatedReference> &relatedList() const;
    void open(const RelatedReference &design) const;
    NotificationCenter *notifications() const;

    QPointer<ReferenceStore> m_store;
    QPointer<NotificationCenter> m_notifications;
    Section m_openSection = Section::None;
};
