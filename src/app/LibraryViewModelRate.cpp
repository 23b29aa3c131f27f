#include "LibraryViewModel.h"

#include "BackendConnection.h"
#include "JudgmentService.h"
#include "RatingService.h"

namespace {

// Whether the signed-in account has design judgments switched on; none when that cannot be
// read (signed out included).
QCoro::Task<std::optional<bool>> judgmentEnabled()
{
    JudgmentService service(backendClient(), JudgmentService::defaultRecordColumns);
    QCoro::Task<std::expected<JudgmentSettings, JudgmentService::Failure>> read = service.fetchSettings();
    const std::expected<JudgmentSettings, JudgmentService::Failure> settings = co_await std::move(read);
    if (!settings)
        co_return std::nullopt;
    co_return settings->interviewsEnabled;
}

} // namespace

RateStore *LibraryViewModel::rateStore() const
{
    if (!m_rateStore) {
        RateStore::Services services = RateStore::applicationServices();
        services.notifications = m_notifications;
        services.clock = m_clock;
        services.judgmentEnabled = judgmentEnabled;
        if (m_ratingService)
            services.ratings = m_ratingService;
        m_rateStore = new RateStore(services, const_cast<LibraryViewModel *>(this));
    }
    return m_rateStore;
}
