#pragma once

#include <QUuid>

#include <expected>

// One upload attempt of the capture flow, from the moment an image enters the flow until the
// flow closes or the next image arrives. It fixes in advance the id the stored design gets, so
// that a save retried after a partial failure writes the same row again instead of a second one;
// it marks a running save, so that a second save cannot overlap it; and it remembers that the
// design has been stored.
//
// Held through std::shared_ptr: a save keeps the commit it started with and compares it, as the
// same object, with the manager's current one before it applies its outcome. GUI thread only,
// which makes the test-and-set of beginSave() safe without a lock.
class UploadCommit
{
public:
    enum class Failure { alreadySaving };

    UploadCommit();

    // The id under which this attempt's design or portfolio item is stored.
    const QUuid &referenceID() const { return m_referenceID; }
    bool isSaving() const { return m_isSaving; }
    // The design and its image have been stored with this commit; never goes back to false.
    bool referenceWasSaved() const { return m_referenceWasSaved; }

    // Fails with alreadySaving while a save runs; otherwise marks one as running.
    std::expected<void, Failure> beginSave();
    // Right after the design's row and image were stored.
    void markReferenceSaved() { m_referenceWasSaved = true; }
    // After every attempt that passed beginSave(), whatever its outcome.
    void endSave() { m_isSaving = false; }

private:
    const QUuid m_referenceID;
    bool m_isSaving = false;
    bool m_referenceWasSaved = false;
};
