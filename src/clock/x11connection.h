#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Qt's own connection to the X server, or null when the program does not run
// on X11 (Wayland, offscreen) or the connection has broken.
xcb_connection_t* QtX11Connection();

// An xcb reply, freed with free() as xcb asks.
struct XcbReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbReplyFree>;
