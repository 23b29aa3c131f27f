#pragma once

#include "CancelToken.h"
#include "CollectionService.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class Clock;

// The state of one collection's board card: its count line, its mosaic and the previews it
// fetches once shown. The previews of the card are fetched again whenever its key (the item
// count, the last activity time, the initial paths) changes; a fetch for an older key is
// cancelled and its result dropped. A count of 0 clears the fetched previews; an empty fetch
// keeps what the card shows. A card given another collection (a grid reusing it) drops what it
// showed at once and fetches once, in the next turn, after its other fields have changed too.
class BoardCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(int itemCount READ itemCount WRITE setItemCount NOTIFY keyChanged)
    Q_PROPERTY(QString itemNoun READ itemNoun WRITE setItemNoun NOTIFY countLineChanged)
    // Absent when invalid.
    Q_PROPERTY(QDateTime lastActivityAt READ lastActivityAt WRITE setLastActivityAt NOTIFY keyChanged)
    Q_PROPERTY(QStringList initialPreviewPaths READ initialPreviewPaths WRITE setInitialPreviewPaths NOTIFY keyChanged)
    // With a collection service: the card's previews are the collection's first three screenshots.
    Q_PROPERTY(QString collectionId READ collectionId WRITE setCollectionId NOTIFY sourceChanged)
    Q_PROPERTY(CollectionService *collectionService READ collectionService WRITE setCollectionService NOTIFY sourceChanged)
    Q_PROPERTY(QStringList previewPaths READ previewPaths NOTIFY mosaicChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY countLineChanged)
    // The mosaic's tiles: none, one, or three (left, top right, bottom right); "" for a tile
    // without a URL.
    Q_PROPERTY(QStringList mosaicURLs READ mosaicURLs NOTIFY mosaicChanged)
    // The drawn side of the card's square preview in device pixels (0: not known yet).
    Q_PROPERTY(double previewPixels READ previewPixels WRITE setPreviewPixels NOTIFY previewPixelsChanged)
    // The side of the square pictures the tiles load: `previewPixels` rounded up to a multiple
    // of 64, so that a card resized a little keeps its pictures; 0 while it is not known.
    Q_PROPERTY(int pictureSide READ pictureSide NOTIFY mosaicChanged)
    // What each tile of `mosaicURLs` loads: the storage server's rendition of a public object
    // at `pictureSide` × `pictureSide`, cut from its middle (one picture serves every tile, as
    // the tiles fill themselves from the middle too), or the address itself when it is not a
    // public object's; "" for every tile while no side is known, so that nothing loads before
    // the card is laid out.
    Q_PROPERTY(QStringList mosaicPictureURLs READ mosaicPictureURLs NOTIFY mosaicChanged)
    Q_PROPERTY(QString initial READ initial NOTIFY titleChanged)

public:
    using PreviewLoader = std::function<QCoro::Task<QStringList>()>;

    // What decides whether previews are fetched again.
    struct PreviewKey
    {
        qint64 count = 0;
        std::optional<QDateTime> date;
        QStringList paths;

        friend bool operator==(const PreviewKey &, const PreviewKey &) = default;
    };

    explicit BoardCardModel(QObject *parent = nullptr);
    ~BoardCardModel() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    int itemCount() const { return int(m_key.count); }
    void setItemCount(int count);
    QString itemNoun() const { return m_itemNoun; }
    void setItemNoun(const QString &noun);
    QDateTime lastActivityAt() const { return m_key.date.value_or(QDateTime()); }
    void setLastActivityAt(const QDateTime &date);
    QStringList initialPreviewPaths() const { return m_key.paths; }
    void setInitialPreviewPaths(const QStringList &paths);
    QString collectionId() const { return m_collectionId; }
    void setCollectionId(const QString &id);
    CollectionService *collectionService() const { return m_collectionService; }
    void setCollectionService(CollectionService *service);
    QStringList previewPaths() const { return m_previewPaths; }
    QString countLine() const;
    QStringList mosaicURLs() const;
    double previewPixels() const { return m_previewPixels; }
    void setPreviewPixels(double pixels);
    int pictureSide() const { return pictureSide(m_previewPixels); }
    QStringList mosaicPictureURLs() const;
    QString initial() const;

    // Replaces the fetch of the collection's previews (tests, other boards).
    void setLoadMorePreviews(PreviewLoader loader) { m_loader = std::move(loader); }
    // Turns an object path into an image URL; by default the public URL in "screenshots".
    void setImageURL(std::function<std::optional<QUrl>(const QString &)> imageURL) { m_imageURL = std::move(imageURL); }
    void setClock(const Clock *clock) { m_clock = clock; }

    // "1 reference", "0 references · 2 days ago"; the age against `clock`, or the views' clock
    // (ShellDateFormat) without one.
    static QString countLine(qint64 count, const QString &noun, const std::optional<QDateTime> &date, const Clock *clock);
    // The paths of the mosaic's tiles: none, one, or left, top right and bottom right (the
    // second path twice when there are two).
    static QStringList mosaic(const QStringList &paths);
    // A preview of `previewPixels` loads square pictures of this side.
    static int pictureSide(double previewPixels);
    // The address a tile loads for `url` when its pictures are `side` pixels square.
    static QString pictureURL(const QString &url, int side);

    // The card came on screen: its previews are fetched.
    Q_INVOKABLE void appear();

Q_SIGNALS:
    void titleChanged();
    void keyChanged();
    void countLineChanged();
    void sourceChanged();
    void mosaicChanged();
    void previewPixelsChanged();

private:
    static QCoro::Task<> fetch(QPointer<BoardCardModel> self, PreviewLoader loader, quint64 generation,
                               CancelToken cancel);
    static QCoro::Task<QStringList> collectionPreviews(QPointer<CollectionService> service, QUuid collectionId);
    void keyDidChange();
    void startPreviews();
    void showAnotherCollection();

    QString m_title;
    QString m_itemNoun;
    PreviewKey m_key;
    QString m_collectionId;
    QPointer<CollectionService> m_collectionService;
    QStringList m_previewPaths;
    PreviewLoader m_loader;
    std::function<std::optional<QUrl>(const QString &)> m_imageURL;
    const Clock *m_clock;
    double m_previewPixels = 0;
    bool m_isShown = false;
    bool m_restartQueued = false; // a fetch for the collection now shown, in the next turn
    quint64 m_generation = 0;
    CancelToken m_cancel;
};
