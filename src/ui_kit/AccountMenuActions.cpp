#include "AccountMenuActions.h"

#include "Analytics.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"

AccountMenuActions::AccountMenuActions(QObject *parent)
    : QObject(parent)
{
}

void AccountMenuActions::trackSignedOut()
{
    Analytics::track(AnalyticsEvent::signedOut);
}

void AccountMenuActions::openFindPeople()
{
    NotificationCenter::defaultCenter()->post(LibraryNotifications::openFindPeople);
}
