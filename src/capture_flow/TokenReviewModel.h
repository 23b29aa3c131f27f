#pragma once

#include "CaptureManager.h"
#include "Collection.h"
#include "CustomCategory.h"
#include "DesignTokens.h"
#include "PortfolioItem.h"
#include "PortfolioProject.h"
#include "Project.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

#include <memory>
#include <optional>

class Clock;
class CloudSyncService;
Q_MOC_INCLUDE("CloudSyncService.h")
class LibraryStore;
Q_MOC_INCLUDE("LibraryStore.h")
class NotificationCenter;
class PortfolioService;
Q_MOC_INCLUDE("PortfolioService.h")

// The token review editor of the capture panel: its own copy of the reviewed design (name,
// note, category, palette, tags, visibility) and of the destination (the portfolio project,
// or the collections), the state of its inline editors, sheets and loads, and the save.
//
// It is built from the capture manager's reviewing payload when the manager is set and reads
// the manager's upload options when it appears; nothing reaches the library before `save()`,
// except a new custom category, which is stored in a local project at once. A failed save
// leaves every edit here as it was.
class TokenReviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY captureManagerChanged)
    // The manager's library and sync service unless set.
    Q_PROPERTY(LibraryStore *libraryStore READ libraryStore WRITE setLibraryStore NOTIFY libraryStoreChanged)
    Q_PROPERTY(CloudSyncService *cloudSyncService READ cloudSyncService WRITE setCloudSyncService NOTIFY cloudSyncServiceChanged)
    // The shared portfolio service unless set.
    Q_PROPERTY(PortfolioService *portfolioService READ portfolioService WRITE setPortfolioService NOTIFY portfolioServiceChanged)

    // The form.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool isPublic READ isPublic WRITE setIsPublic NOTIFY isPublicChanged)
    Q_PROPERTY(bool isPortfolio READ isPortfolio NOTIFY uploadTypeChanged)
    Q_PROPERTY(QString noteLabel READ noteLabel NOTIFY uploadTypeChanged)
    Q_PROPERTY(QString notePlaceholder READ notePlaceholder NOTIFY uploadTypeChanged)
    Q_PROPERTY(bool showFullScreenshot READ showFullScreenshot WRITE setShowFullScreenshot NOTIFY showFullScreenshotChanged)

    // The project picker of own work: entries {id, title, isSelected}.
    Q_PROPERTY(QVariantList projects READ projects NOTIFY projectsChanged)
    Q_PROPERTY(QString selectedProjectTitle READ selectedProjectTitle NOTIFY projectsChanged)
    Q_PROPERTY(QString projectsError READ projectsError NOTIFY projectsChanged)

    // The collections of a library save: entries {id, name} as loaded, and the chosen ids.
    Q_PROPERTY(QVariantList collections READ collections NOTIFY collectionsChanged)
    Q_PROPERTY(QStringList selectedCollectionIds READ selectedCollectionIdList NOTIFY collectionSelectionChanged)
    Q_PROPERTY(QString collectionsSummary READ collectionsSummary NOTIFY collectionSelectionChanged)
    Q_PROPERTY(QString collectionsError READ collectionsError NOTIFY collectionsChanged)
    Q_PROPERTY(bool isLoadingCollections READ isLoadingCollections NOTIFY collectionsChanged)
    Q_PROPERTY(bool showCollectionPicker READ showCollectionPicker WRITE setShowCollectionPicker NOTIFY showCollectionPickerChanged)

    // The palette: entries {hex, role, color}, by position; the collapsed header's swatches
    // (the first six colours) and "+N" for the rest.
    Q_PROPERTY(QVariantList colors READ colors NOTIFY paletteChanged)
    Q_PROPERTY(int colorCount READ colorCount NOTIFY paletteChanged)
    Q_PROPERTY(QVariantList swatches READ swatches NOTIFY paletteChanged)
    Q_PROPERTY(QString moreColorsText READ moreColorsText NOTIFY paletteChanged)
    Q_PROPERTY(bool colorsExpanded READ colorsExpanded NOTIFY colorsExpandedChanged)

    // The style section.
    Q_PROPERTY(QStringList styleDetails READ styleDetails NOTIFY styleChanged)
    Q_PROPERTY(QString styleSummary READ styleSummary NOTIFY styleChanged)
    Q_PROPERTY(bool styleExpanded READ styleExpanded NOTIFY styleExpandedChanged)

    // The category: the built-in items and the custom ones, each {name, icon}.
    Q_PROPERTY(QString selectedCategory READ selectedCategory WRITE selectCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QString selectedCategoryIcon READ selectedCategoryIcon NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QVariantList builtInCategories READ builtInCategories CONSTANT)
    Q_PROPERTY(QVariantList customCategories READ customCategoryItems NOTIFY customCategoriesChanged)
    Q_PROPERTY(bool isAddingCategory READ isAddingCategory NOTIFY isAddingCategoryChanged)
    Q_PROPERTY(QString newCategoryName READ newCategoryName WRITE setNewCategoryName NOTIFY newCategoryNameChanged)
    Q_PROPERTY(bool canAddCategory READ canAddCategory NOTIFY newCategoryNameChanged)

    // The tags.
    Q_PROPERTY(QStringList tags READ tags NOTIFY tagsChanged)
    Q_PROPERTY(QString tagInput READ tagInput WRITE setTagInput NOTIFY tagInputChanged)
    Q_PROPERTY(bool isAddingTag READ isAddingTag NOTIFY isAddingTagChanged)

    // The footer.
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY savingChanged)
    Q_PROPERTY(bool isSavingPortfolio READ isSavingPortfolio NOTIFY savingChanged)
    Q_PROPERTY(bool isSaveDisabled READ isSaveDisabled NOTIFY savingChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY savingChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY savingChanged)

public:
    static QString projectsFailedMessage();
    static QString collectionsFailedMessage();
    static QString imageEncodingFailedMessage();
    static QString noSelectionSummary();

    // On the system clock and the default notification center.
    explicit TokenReviewModel(QObject *parent = nullptr);
    TokenReviewModel(Clock &clock, NotificationCenter &notifications, QObject *parent = nullptr);
    ~TokenReviewModel() override;

    CaptureManager *captureManager() const { return m_manager; }
    // Takes the reviewing payload as the editor's values.
    void setCaptureManager(CaptureManager *manager);
    LibraryStore *libraryStore() const;
    void setLibraryStore(LibraryStore *store);
    CloudSyncService *cloudSyncService() const;
    void setCloudSyncService(CloudSyncService *service);
    PortfolioService *portfolioService() const;
    void setPortfolioService(PortfolioService *service);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString note() const { return m_note; }
    void setNote(const QString &note);
    bool isPublic() const { return m_isPublic; }
    void setIsPublic(bool isPublic);
    bool isPortfolio() const;
    QString noteLabel() const;
    QString notePlaceholder() const;
    bool showFullScreenshot() const { return m_showFullScreenshot; }
    void setShowFullScreenshot(bool show);
    const DesignTokens &tokens() const { return m_tokens; }
    const std::optional<QUuid> &selectedProjectID() const { return m_selectedProjectID; }

    QVariantList projects() const;
    QString selectedProjectTitle() const;
    QString projectsError() const { return m_projectsError.value_or(QString()); }

    QVariantList collections() const;
    const QSet<QUuid> &selectedCollectionIdSet() const { return m_selectedCollectionIds; }
    QStringList selectedCollectionIdList() const;
    QString collectionsSummary() const;
    // The row's text for `selected` among the loaded `available` collections.
    static QString collectionsSummary(const QSet<QUuid> &selected, const QList<Collection> &available);
    QString collectionsError() const { return m_collectionsError.value_or(QString()); }
    bool isLoadingCollections() const { return m_isLoadingCollections; }
    bool showCollectionPicker() const { return m_showCollectionPicker; }
    void setShowCollectionPicker(bool show);

    QVariantList colors() const;
    int colorCount() const { return int(m_tokens.colors.size()); }
    QVariantList swatches() const;
    QString moreColorsText() const;
    bool colorsExpanded() const { return m_colorsExpanded; }

    QStringList styleDetails() const;
    QString styleSummary() const;
    bool styleExpanded() const { return m_styleExpanded; }

    QString selectedCategory() const { return m_selectedCategory; }
    QString selectedCategoryIcon() const;
    static QVariantList builtInCategories();
    // Every project's custom categories, the first of each name, in the library's order;
    // projects whose list does not decode add none.
    QList<CustomCategory> customCategories() const;
    QVariantList customCategoryItems() const;
    bool isAddingCategory() const { return m_isAddingCategory; }
    QString newCategoryName() const { return m_newCategoryName; }
    void setNewCategoryName(const QString &name);
    bool canAddCategory() const;
    // The project that takes a new custom category: the first project whose stored list
    // decodes (an empty one counts as an empty list), with the category appended; a new
    // "General" project when none does, so that no stored list is ever replaced.
    static Project projectWithCategory(const QList<Project> &projects, const CustomCategory &category,
                                       const QDateTime &now);

    QStringList tags() const { return m_tags; }
    QString tagInput() const { return m_tagInput; }
    void setTagInput(const QString &text);
    bool isAddingTag() const { return m_isAddingTag; }

    bool isSaving() const;
    bool isSavingPortfolio() const { return m_isSavingPortfolio; }
    bool isSaveDisabled() const;
    QString saveLabel() const;
    QString saveError() const;

    // "<web host>/<username>/portfolio/<lower-case item id>"; none for an empty username.
    static std::optional<QUrl> portfolioShareURL(const QString &username, const QUuid &itemID);

    // The editor came on screen: takes the collections, project and visibility from the
    // capture manager and loads the portfolio projects (own work) or the collections.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void loadCollections();
    Q_INVOKABLE void toggleFullScreenshot();
    Q_INVOKABLE void selectPortfolioProject(const QString &id);
    Q_INVOKABLE void toggleCollection(const QString &id);

    Q_INVOKABLE void toggleColors();
    // Appends "#000000" with no role; returns its position.
    Q_INVOKABLE int addColor();
    Q_INVOKABLE void setColorHex(int index, const QString &hex);
    Q_INVOKABLE void setColorRole(int index, const QString &role);
    Q_INVOKABLE void toggleStyle();

    Q_INVOKABLE void selectCategory(const QString &name);
    Q_INVOKABLE void toggleAddCategory();
    Q_INVOKABLE void addCustomCategory();

    Q_INVOKABLE void beginAddingTag();
    Q_INVOKABLE void addTag();
    Q_INVOKABLE void removeTag(const QString &tag);

    // Saves into the library (inspiration) or the chosen portfolio project (own work).
    Q_INVOKABLE void save();
    Q_INVOKABLE void analyzeAgain();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void captureManagerChanged();
    void libraryStoreChanged();
    void cloudSyncServiceChanged();
    void portfolioServiceChanged();
    void nameChanged();
    void noteChanged();
    void isPublicChanged();
    void uploadTypeChanged();
    void showFullScreenshotChanged();
    void projectsChanged();
    void collectionsChanged();
    void collectionSelectionChanged();
    void showCollectionPickerChanged();
    void paletteChanged();
    void colorsExpandedChanged();
    void styleChanged();
    void styleExpandedChanged();
    void selectedCategoryChanged();
    void customCategoriesChanged();
    void isAddingCategoryChanged();
    void newCategoryNameChanged();
    void tagsChanged();
    void tagInputChanged();
    void isAddingTagChanged();
    void savingChanged();
    // The inline fields ask the view for focus once they open.
    void categoryFieldOpened();
    void tagFieldOpened();

private:
    struct PortfolioSave;

    void takeReview(const CaptureManager::Review &review);
    void watchLibrary();
    void prepareOnAppear();
    void setIsAddingCategory(bool adding);
    void setIsAddingTag(bool adding);
    void setIsSavingPortfolio(bool saving);
    void setPortfolioSaveError(const std::optional<QString> &message);
    void setCollectionsState(bool loading, const std::optional<QString> &error);
    void setTags(const QStringList &tags);
    void saveToLibrary();
    void saveToPortfolio();
    void finishPortfolioSave(const PortfolioSave &run, const PortfolioItem &item);
    static bool isCurrentUpload(const PortfolioSave &run);
    std::optional<QUuid> signedInUser() const;

    static QCoro::Task<> runProjectsLoad(QPointer<TokenReviewModel> self, QPointer<PortfolioService> service);
    static QCoro::Task<> runCollectionsLoad(QPointer<TokenReviewModel> self, QPointer<CaptureManager> manager);
    static QCoro::Task<> runPortfolioSave(QPointer<TokenReviewModel> self, std::shared_ptr<PortfolioSave> run);
    static QCoro::Task<> uploadProject(QPointer<CloudSyncService> sync, Project project);

    Clock *m_clock;
    NotificationCenter *m_notifications;
    QPointer<CaptureManager> m_manager;
    QPointer<LibraryStore> m_libraryStore;
    QMetaObject::Connection m_libraryConnection;
    QPointer<CloudSyncService> m_cloudSync;
    QPointer<PortfolioService> m_portfolioService;

    QString m_name;
    QString m_selectedCategory;
    DesignTokens m_tokens;
    QString m_note;
    QStringList m_tags;
    QString m_tagInput;
    std::optional<QUuid> m_selectedProjectID;
    bool m_isPublic = true;
    bool m_isAddingCategory = false;
    QString m_newCategoryName;
    bool m_colorsExpanded = false;
    bool m_styleExpanded = false;
    bool m_isAddingTag = false;
    bool m_isSavingPortfolio = false;
    std::optional<QString> m_portfolioSaveError;
    bool m_showFullScreenshot = false;
    QSet<QUuid> m_selectedCollectionIds;
    QList<Collection> m_availableCollections;
    bool m_showCollectionPicker = false;
    std::optional<QString> m_collectionsError;
    bool m_isLoadingCollections = false;
    QList<PortfolioProject> m_portfolioProjects;
    std::optional<QString> m_projectsError;
};
