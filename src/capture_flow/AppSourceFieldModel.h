#pragma once

#include "AppStoreApp.h"
#include "CancelToken.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

class Clock;

// What the "Original app or website" field holds: the caller's `value`, the search box's
// `query`, the App Store search behind it (debounced, only the newest query's answer counts)
// and the look-up of an App Store link's app. The field is in chip mode while `value` is a
// complete https link, in search mode otherwise. GUI thread only.
class AppSourceFieldModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool isFocused READ isFocused WRITE setIsFocused NOTIFY isFocusedChanged)
    // [{id, name, publisher, iconURL}] of the last search that counted, in the order received.
    Q_PROPERTY(QVariantList results READ resultsForView NOTIFY resultsChanged)
    Q_PROPERTY(int active READ active NOTIFY activeChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasSelected READ hasSelected NOTIFY selectedChanged)

    // Derived texts and switches of the view.
    Q_PROPERTY(bool isChipMode READ isChipMode NOTIFY valueChanged)
    Q_PROPERTY(QString chipTitle READ chipTitle NOTIFY chipChanged)
    Q_PROPERTY(QString chipSubtitle READ chipSubtitle NOTIFY chipChanged)
    Q_PROPERTY(QString chipTooltip READ chipTooltip NOTIFY chipChanged)
    Q_PROPERTY(QUrl chipIconURL READ chipIconURL NOTIFY chipChanged)
    Q_PROPERTY(bool showsDropdown READ showsDropdown NOTIFY dropdownChanged)
    Q_PROPERTY(bool showsLinkRow READ showsLinkRow NOTIFY queryChanged)
    Q_PROPERTY(QString linkRowTitle READ linkRowTitle NOTIFY queryChanged)
    Q_PROPERTY(QString linkRowSubtitle READ linkRowSubtitle NOTIFY queryChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY dropdownChanged)
    Q_PROPERTY(bool showsUseWithoutLink READ showsUseWithoutLink NOTIFY queryChanged)
    Q_PROPERTY(QString useWithoutLinkTitle READ useWithoutLinkTitle NOTIFY queryChanged)
    Q_PROPERTY(QString message READ message NOTIFY errorChanged)
    Q_PROPERTY(bool isErrorMessage READ isErrorMessage NOTIFY errorChanged)

public:
    static constexpr int debounceMs = 350;
    static QString completeLinkMessage(); // "Use a complete https:// link."
    static QString helpMessage();

    // The trimmed text as an https URL with a host and no user name or password; none otherwise.
    static std::optional<QUrl> completeLinkURL(const QString &text);
    // The URL's absolute text.
    static QString fullAddress(const QUrl &url);
    // The trimmed text begins with "http:", "https:" or "www.", in any letter case.
    static bool isLinkLike(const QString &text);
    // The app id of the first short App Store app address in `text` ("…apps.apple.com/app/id123").
    static std::optional<QString> appStoreID(const QString &text);

    explicit AppSourceFieldModel(QObject *parent = nullptr);
    ~AppSourceFieldModel() override;

    // Tests wait on their own clock and search their own server.
    void setClock(Clock *clock) { m_clock = clock; }
    void setSource(const AppStoreApp::Source &source) { m_source = source; }
    AppStoreApp::Source source();

    QString value() const { return m_value; }
    void setValue(const QString &value);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool isFocused() const { return m_isFocused; }
    void setIsFocused(bool focused);

    const QList<AppStoreApp> &results() const { return m_results; }
    QVariantList resultsForView() const;
    int active() const { return m_active; }
    bool isSearching() const { return m_isSearching; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    const std::optional<AppStoreApp> &selected() const { return m_selected; }
    bool hasSelected() const { return m_selected.has_value(); }

    bool isChipMode() const { return completeLinkURL(m_value).has_value(); }
    QString chipTitle() const;
    QString chipSubtitle() const;
    QString chipTooltip() const;
    QUrl chipIconURL() const;
    bool showsDropdown() const;
    bool showsLinkRow() const { return completeLinkURL(m_query).has_value(); }
    QString linkRowTitle() const;
    QString linkRowSubtitle() const;
    QString statusText() const;
    bool showsUseWithoutLink() const { return !isLinkLike(m_query); }
    QString useWithoutLinkTitle() const;
    QString message() const { return m_error.value_or(helpMessage()); }
    bool isErrorMessage() const { return m_error.has_value(); }

    // Return in the search box.
    Q_INVOKABLE void submit();
    // A result row's click, or Return on the highlighted row.
    Q_INVOKABLE void choose(int index);
    // The link row's click.
    Q_INVOKABLE void commitLink();
    // The button "Use “…” without a link".
    Q_INVOKABLE void useWithoutLink();
    // The chip's remove button.
    Q_INVOKABLE void remove();
    Q_INVOKABLE void moveHighlightDown();
    Q_INVOKABLE void moveHighlightUp();
    // Escape: closes the list until the query changes or the box is focused again.
    Q_INVOKABLE void dismissList();
    // The chip's click: opens its link in the browser.
    Q_INVOKABLE void openChipLink() const;

    void commit(const QString &text);

Q_SIGNALS:
    void valueChanged();
    void queryChanged();
    void isFocusedChanged();
    void resultsChanged();
    void activeChanged();
    void isSearchingChanged();
    void errorChanged();
    void selectedChanged();
    void chipChanged();
    void dropdownChanged();

private:
    void queryDidChange();
    void restartSearch();
    void resolveAppStoreLink();
    void setResults(const QList<AppStoreApp> &results);
    void setActive(int active);
    void setIsSearching(bool searching);
    void setError(const std::optional<QString> &error);
    void setSelected(const std::optional<AppStoreApp> &app, const QString &forValue);
    void setListDismissed(bool dismissed);
    static QCoro::Task<> runSearch(QPointer<AppSourceFieldModel> self, quint64 generation, QString text,
                                   CancelToken cancel);
    static QCoro::Task<> runLookup(QPointer<AppSourceFieldModel> self, quint64 generation, QString value,
                                   QString appID);

    Clock *m_clock;
    std::optional<AppStoreApp::Source> m_source; // the standard one unless set
    QString m_value;
    QString m_query;
    bool m_isFocused = false;
    bool m_isListDismissed = false;
    QList<AppStoreApp> m_results;
    std::optional<AppStoreApp> m_selected;
    QString m_selectedValue; // the value the selection belongs to
    bool m_isSearching = false;
    std::optional<QString> m_error;
    int m_active = -1;
    quint64 m_searchGeneration = 0;
    quint64 m_lookupGeneration = 0;
    CancelToken m_searchCancel;
};
