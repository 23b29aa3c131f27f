#include "UploadCommit.h"

UploadCommit::UploadCommit()
    : m_referenceID(QUuid::createUuid())
{
}

std::expected<void, UploadCommit::Failure> UploadCommit::beginSave()
{
    if (m_isSaving)
        return std::unexpected(Failure::alreadySaving);
    m_isSaving = true;
    return {};
}
