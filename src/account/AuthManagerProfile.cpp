// AuthManager: the "profiles" row, identity and account updates.
#include "AuthManager.h"

#include "AuthLog.h"
#include "BackendClient.h"
#include "ProfileIdentity.h"
#include "TextRules.h"
#include "TextTrim.h"

namespace {

const QString profilesTable = QStringLiteral("profiles");
const QString notSignedIn = QStringLiteral("Not signed in");
const QString usernameTaken = QStringLiteral("That username is taken. Try another one.");

bool isUniqueViolation(const BackendError &error)
{
    return error.kind == BackendErrorKind::Http && error.code == QLatin1String("23505");
}

} // namespace

QString AuthManager::filterUserId() const
{
    return m_currentUser ? canonicalUserId(m_currentUser->id) : QString();
}

QUrl AuthManager::avatarUrlFor(const std::optional<QString> &path) const
{
    if (!path || path->isEmpty() || !m_client)
        return {};
    const QString text = m_client->projectUrl().toString() + QStringLiteral("/storage/v1/object/public/avatars/") + *path;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QCoro::Task<bool> AuthManager::loadProfile()
{
    if (!m_currentUser || !m_client)
        co_return false;
    QPointer<AuthManager> self(this);
    const QString userId = m_currentUser->id;
    TableQuery query = m_client->from(profilesTable);
    query.select(QStringLiteral("username, display_name, is_profile_public, avatar_path"))
        .eq(QStringLiteral("id"), canonicalUserId(userId))
        .single();
    const BackendResult result = co_await query.execute();
    if (!self)
        co_return false;
    // The account may have changed while the request was under way: this answer is not its.
    if (!m_currentUser || m_currentUser->id != userId) {
        qCDebug(lcAccountAuth, "A profile answer for an account that is no longer signed in was dropped.");
        co_return false;
    }
    if (!result) {
        setProfileLoadError(result.error().message);
        co_return false;
    }
    const std::optional<ProfileRow> row = ProfileRow::fromJson(result->object);
    if (!row) {
        setProfileLoadError(message(BackendErrorKind::InvalidResponse));
        co_return false;
    }
    applyProfileRow(*row);
    co_return true;
}

void AuthManager::applyProfileRow(const ProfileRow &row)
{
    setUsername(row.username.value_or(QString()));
    setDisplayName(row.display_name.value_or(QString()));
    setIsProfilePublic(row.is_profile_public.value_or(false));
    setAvatarURL(avatarUrlFor(row.avatar_path));
    setProfileLoadError({});
}

QCoro::Task<UsernameAvailability> AuthManager::isUsernameAvailable(QString name)
{
    if (!m_client)
        co_return UsernameAvailability::failed;
    TableQuery query = m_client->from(profilesTable);
    query.select(QStringLiteral("id")).eq(QStringLiteral("username"), name.toLower());
    const BackendResult result = co_await query.execute();
    if (!result || !result->json.isArray())
        co_return UsernameAvailability::failed;
    for (const QJsonValue &value : result->rows) {
        if (!value.isObject() || !ProfileRow::fromJson(value.toObject()))
            co_return UsernameAvailability::failed;
    }
    co_return result->rows.isEmpty() ? UsernameAvailability::available : UsernameAvailability::taken;
}

QCoro::Task<IdentitySaveOutcome> AuthManager::saveIdentity(QString username, QString displayName)
{
    const QString u = TextRules::trimmedWhitespaceAndNewlines(username).toLower();
    const QString d = TextRules::trimmedWhitespaceAndNewlines(displayName);
    const ProfileIdentity::Errors errors = ProfileIdentity::validate(u, d);
    if (!errors.isAcceptable())
        co_return IdentitySaveOutcome::invalid(errors);
    if (!m_currentUser || !m_client)
        co_return IdentitySaveOutcome::failed(QStringLiteral("Your session expired. Sign in again, then finish your profile."));

    QPointer<AuthManager> self(this);
    TableQuery query = m_client->from(profilesTable);
    query.update(QJsonObject{{QStringLiteral("username"), u}, {QStringLiteral("display_name"), d}})
        .eq(QStringLiteral("id"), filterUserId());
    const BackendResult result = co_await query.execute();
    if (!self)
        co_return IdentitySaveOutcome::failed(QStringLiteral("We couldn’t save your details. Please try again."));
    if (result) {
        setUsername(u);
        setDisplayName(d);
        co_return IdentitySaveOutcome::saved();
    }
    if (isUniqueViolation(result.error()))
        co_return IdentitySaveOutcome::invalid({usernameTaken, std::nullopt});
    co_return IdentitySaveOutcome::failed(QStringLiteral("We couldn’t save your details. Please try again."));
}

QCoro::Task<bool> AuthManager::hasNoActivity()
{
    if (!m_currentUser || !m_client)
        co_return false;
    const QString userId = filterUserId();
    TableQuery samples = m_client->from(QStringLiteral("samples"));
    samples.select(QStringLiteral("id")).eq(QStringLiteral("user_id"), userId).count().head();
    TableQuery saves = m_client->from(QStringLiteral("saves"));
    saves.select(QStringLiteral("id")).eq(QStringLiteral("user_id"), userId).count().head();
    // Both requests are under way before either is awaited.
    QCoro::Task<BackendResult> samplesRequest = samples.execute();
    QCoro::Task<BackendResult> savesRequest = saves.execute();
    const BackendResult sampleCount = co_await std::move(samplesRequest);
    const BackendResult saveCount = co_await std::move(savesRequest);
    if (!sampleCount || !saveCount)
        co_return false;
    co_return sampleCount->count.value_or(0) + saveCount->count.value_or(0) == 0;
}

QCoro::Task<bool> AuthManager::updateUsername(QString name)
{
    setError({});
    if (!m_currentUser || !m_client) {
        setError(notSignedIn);
        co_return false;
    }
    // The same rules as the identity save: trimmed of white space and line breaks, lower-cased,
    // checked against the username rules, and a taken name reported as such.
    const QString t = TextRules::trimmedWhitespaceAndNewlines(name).toLower();
    if (t.isEmpty()) {
        setError(QStringLiteral("Username cannot be empty"));
        co_return false;
    }
    if (const auto rule = ProfileIdentity::validate(t, m_displayName).username) {
        setError(*rule);
        co_return false;
    }
    const QJsonObject changes{{QStringLiteral("username"), t}};
    const bool written = co_await writeOwnProfile(changes, usernameTaken);
    if (written)
        setUsername(t);
    co_return written;
}

QCoro::Task<bool> AuthManager::updateDisplayName(QString name)
{
    const QString t = TextTrim::spacesAndTabs(name);
    const QJsonValue value = t.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t);
    const QJsonObject changes{{QStringLiteral("display_name"), value}};
    const bool written = co_await writeOwnProfile(changes, QString());
    if (written)
        setDisplayName(t);
    co_return written;
}

QCoro::Task<bool> AuthManager::setProfilePublic(bool isPublic)
{
    const QJsonObject changes{{QStringLiteral("is_profile_public"), isPublic}};
    const bool written = co_await writeOwnProfile(changes, QString());
    if (written)
        setIsProfilePublic(isPublic);
    co_return written;
}

QCoro::Task<bool> AuthManager::writeOwnProfile(QJsonObject changes, QString takenError)
{
    setError({});
    if (!m_currentUser || !m_client) {
        setError(notSignedIn);
        co_return false;
    }
    QPointer<AuthManager> self(this);
    TableQuery query = m_client->from(profilesTable);
    query.update(changes).eq(QStringLiteral("id"), filterUserId());
    const BackendResult result = co_await query.execute();
    if (!self)
        co_return false;
    if (!result) {
        const bool taken = !takenError.isEmpty() && isUniqueViolation(result.error());
        setError(taken ? takenError : result.error().message);
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> AuthManager::updateEmail(QString email)
{
    UserAttributes attributes;
    attributes.email = email;
    return updateUserAttributes(attributes);
}

QCoro::Task<bool> AuthManager::updatePassword(QString password)
{
    UserAttributes attributes;
    attributes.password = password;
    return updateUserAttributes(attributes);
}

QCoro::Task<bool> AuthManager::updateUserAttributes(UserAttributes attributes)
{
    setError({});
    if (!m_client)
        co_return false;
    QPointer<AuthManager> self(this);
    const auto updated = co_await m_client->auth()->updateUser(attributes);
    if (!self)
        co_return false;
    if (!updated) {
        setError(updated.error().message);
        co_return false;
    }
    co_return true;
}
