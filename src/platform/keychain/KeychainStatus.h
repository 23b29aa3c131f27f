#pragma once

#include <QtGlobal>

// Status codes of key store operations. Callers compare against these values (a missing item is
// told apart from other failures by ItemNotFound), so they are fixed numbers.
namespace KeychainStatus {

inline constexpr qint32 Success = 0;
inline constexpr qint32 Unimplemented = -4;
inline constexpr qint32 UserCanceled = -128;
inline constexpr qint32 NotAvailable = -25291;          // no key store service is running
inline constexpr qint32 AuthFailed = -25293;            // access denied
inline constexpr qint32 ItemNotFound = -25300;
inline constexpr qint32 InteractionNotAllowed = -25308; // would need a prompt, none allowed
inline constexpr qint32 InternalComponent = -26276;     // any other failure

} // namespace KeychainStatus
