#pragma once

#include <QObject>
#include <qqmlintegration.h>

namespace MCPClientLogo {
Q_NAMESPACE
QML_ELEMENT

// How a client guide's badge draws its logo: a picture of the kit's (the guide names it), the
// drawn Figma mark, or the plug. Views compare it by name:
// `guide.logo === MCPClientLogo.Kind.Figma`.
enum class Kind { Asset, Figma, Plug };
Q_ENUM_NS(Kind)

} // namespace MCPClientLogo
