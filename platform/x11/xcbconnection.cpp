#include "platform/x11/xcbconnection.h"

#include <QGuiApplication>

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform::x11 {

xcb_connection_t* connection()
{
    auto* application = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return application ? application->connection() : nullptr;
}

xcb_window_t rootWindow()
{
    xcb_connection_t* const c = connection();
    if (!c)
        return XCB_WINDOW_NONE;
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(const char* name)
{
    xcb_connection_t* const c = connection();
    if (!c)
        return XCB_ATOM_NONE;
    // An atom stands for its name as long as the server runs, so each name is asked
    // for once per connection instead of in every lookup that needs it.
    static std::mutex mutex;
    static xcb_connection_t* knownFor = nullptr;
    static std::unordered_map<std::string, xcb_atom_t> known;
    const std::lock_guard lock(mutex);
    if (knownFor != c) {
        known.clear();
        knownFor = c;
    }
    if (const auto found = known.find(name); found != known.end())
        return found->second;
    const auto cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    known.emplace(name, reply->atom);
    return reply->atom;
}

bool hasExtension(xcb_extension_t* extension)
{
    xcb_connection_t* const c = connection();
    if (!c)
        return false;
    const xcb_query_extension_reply_t* reply = xcb_get_extension_data(c, extension);
    return reply && reply->present;
}

std::optional<Property> typedProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    xcb_connection_t* const c = connection();
    if (!c || window == XCB_WINDOW_NONE)
        return std::nullopt;
    // Window captions and our other properties are short; 64 KB is plenty.
    const auto cookie = xcb_get_property(c, 0, window, name, type, 0, 16384);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    // A property of another type than the one asked for comes back with its type
    // and no value, which is not an empty value.
    if (!reply || reply->type == XCB_ATOM_NONE || (type != XCB_GET_PROPERTY_TYPE_ANY && reply->type != type))
        return std::nullopt;
    return Property{reply->type, QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                            xcb_get_property_value_length(reply.get()))};
}

std::optional<QByteArray> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (auto found = typedProperty(window, name, type))
        return std::move(found->value);
    return std::nullopt;
}

std::optional<quint32> cardinalProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const auto bytes = property(window, name, type);
    if (!bytes || bytes->size() < 4)
        return std::nullopt;
    quint32 value = 0;
    std::memcpy(&value, bytes->constData(), sizeof value);
    return value;
}

}  // namespace platform::x11
