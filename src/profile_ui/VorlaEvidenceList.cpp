#include "VorlaEvidenceList.h"

#include "ProfileValueLists.h"
#include "VorlaEvidence.h"

VorlaEvidenceList::VorlaEvidenceList(QObject *parent)
    : QObject(parent)
{
}

QVariantList VorlaEvidenceList::items(const QVariant &evidence)
{
    return profileVariantList(profileValueList<VorlaEvidence>(evidence));
}
