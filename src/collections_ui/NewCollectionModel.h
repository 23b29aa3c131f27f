#pragma once

#include "Collection.h"
#include "LibraryFailure.h"
#include "SheetController.h"

#include <QCoroTask>

#include <chrono>
#include <optional>

// The new-collection sheet's state and flow: a name and a visibility (public unless changed),
// created through the collection service, then the confirmation step. On success the
// window's `bindings` hear collectionCreated() and "libraryCollectionsDidChange" is posted,
// also when the sheet has closed meanwhile (the collection exists). "Upload designs" closes
// the sheet and hands the new collection to the presenter's uploadToNewCollection(collection)
// a moment later.
class NewCollectionModel : public SheetController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString initialName READ initialName WRITE setInitialName NOTIFY initialNameChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY stateChanged)
    Q_PROPERTY(bool isPublic READ isPublic WRITE setIsPublic NOTIFY stateChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY stateChanged)
    Q_PROPERTY(QString createButtonTitle READ createButtonTitle NOTIFY stateChanged)
    Q_PROPERTY(QString visibilityDetail READ visibilityDetail NOTIFY stateChanged)
    Q_PROPERTY(bool isCreated READ isCreated NOTIFY stateChanged)
    // “<name as stored>” is ready
    Q_PROPERTY(QString createdLine READ createdLine NOTIFY stateChanged)
    // Whether the confirmation step offers "Upload designs".
    Q_PROPERTY(bool offersUpload READ offersUpload WRITE setOffersUpload NOTIFY stateChanged)

public:
    explicit NewCollectionModel(QObject *parent = nullptr);

    // The error line of a create that failed, saying why.
    static QString failureMessage(const LibraryFailure &failure);
    static constexpr std::chrono::milliseconds uploadDelay{350};

    QString initialName() const { return m_initialName; }
    void setInitialName(const QString &name);
    QString name() const { return m_name; }
    void setName(const QString &name);
    bool isPublic() const { return m_isPublic; }
    void setIsPublic(bool isPublic);
    bool isSaving() const { return m_isSaving; }
    QString errorMessage() const { return m_errorMessage; }
    bool canCreate() const;
    QString createButtonTitle() const;
    QString visibilityDetail() const;
    bool isCreated() const { return m_created.has_value(); }
    const std::optional<Collection> &createdCollection() const { return m_created; }
    QString createdLine() const;
    bool offersUpload() const { return m_offersUpload; }
    void setOffersUpload(bool offers);

    // The create button and Return in the name field.
    Q_INVOKABLE void create();
    // "Upload designs": closes the sheet, then hands the collection on after uploadDelay.
    Q_INVOKABLE void uploadDesigns();

Q_SIGNALS:
    void initialNameChanged();
    void stateChanged();
    // The sheet closes.
    void finished();

private:
    static QCoro::Task<> createCollection(QPointer<NewCollectionModel> self, QPointer<CollectionService> service,
                                          QPointer<LibraryWindowBindings> bindings, QPointer<NotificationCenter> notifications,
                                          QString name, bool isPublic);
    static QCoro::Task<> handOn(QPointer<LibraryWindowBindings> bindings, Clock *clock, Collection collection);
    QString trimmedName() const { return m_name.trimmed(); }

    QString m_initialName;
    QString m_name;
    bool m_isPublic = true;
    bool m_isSaving = false;
    QString m_errorMessage;
    std::optional<Collection> m_created;
    bool m_offersUpload = false;
    bool m_handedOn = false;
};
