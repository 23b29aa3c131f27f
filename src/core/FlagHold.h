#pragma once

#include <QPointer>

#include <utility>

// Holds an object's flag for one piece of work: set when made, cleared when destroyed, so the
// work clears it however it ends (done, failed, cancelled, or its task let go), and only while
// the object still exists. Moving the hold hands it on (into a task); the moved-from one clears
// nothing. An owner names its flag once:
//
//     using Saving = FlagHold<SampleDetailEditor, &SampleDetailEditor::setIsSaving>;
template<typename Owner, void (Owner::*setFlag)(bool)>
class FlagHold
{
public:
    explicit FlagHold(Owner *owner)
        : m_owner(owner)
    {
        if (owner)
            (owner->*setFlag)(true);
    }
    ~FlagHold()
    {
        if (m_owner)
            (m_owner->*setFlag)(false);
    }
    FlagHold(FlagHold &&other) noexcept
        : m_owner(std::exchange(other.m_owner, nullptr))
    {
    }
    FlagHold(const FlagHold &) = delete;
    FlagHold &operator=(const FlagHold &) = delete;
    FlagHold &operator=(FlagHold &&) = delete;

private:
    QPointer<Owner> m_owner;
};
