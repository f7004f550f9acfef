#pragma once

// For the X11 services inside platform/ only: the program's X connection as Qt
// opened it, and small helpers over it. Nothing outside platform/ includes X headers.

#include <QByteArray>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace platform::x11 {

// An xcb reply, freed with the C library's free() when it goes away.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The connection of the running Qt application; nullptr when Qt does not run on
// X11 (for example with the offscreen platform of the unit tests).
xcb_connection_t* connection();
xcb_window_t rootWindow();

xcb_atom_t atom(const char* name);

// Whether the X server offers the extension. A request of an extension the server
// lacks breaks the whole connection, so every such request asks this first.
bool hasExtension(xcb_extension_t* extension);

struct Property {
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray value;
};

// A whole window property of the given type (XCB_GET_PROPERTY_TYPE_ANY: of any type),
// or nothing when the window lacks it or holds it with another type.
std::optional<Property> typedProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
std::optional<QByteArray> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
std::optional<quint32> cardinalProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

}  // namespace platform::x11
