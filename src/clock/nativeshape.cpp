/*
 * Sets the bounding shape of a top-level X11 window from a region in device pixels by sending a
 * SHAPE ShapeRectangles request through libxcb's generic request call. The request header is laid
 * out by hand, and the region's rectangles follow it. Both go out in one xcb_send_request, which
 * is flushed at once.
 */
#include "clock/nativeshape.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "clock/x11connection.h"

namespace {

// The SHAPE extension's ShapeRectangles request, sent through libxcb's
// generic request call (the extension's own client library is not needed).
xcb_extension_t g_shapeExtension = {"SHAPE", 0};
constexpr std::uint8_t kShapeRectangles = 1;
constexpr std::uint8_t kShapeSet = 0;
constexpr std::uint8_t kShapeBounding = 0;
constexpr std::uint8_t kUnsorted = 0;

struct ShapeRectanglesRequest {
    std::uint8_t majorOpcode;
    std::uint8_t minorOpcode;
    std::uint16_t length;
    std::uint8_t operation;
    std::uint8_t destinationKind;
    std::uint8_t ordering;
    std::uint8_t pad;
    std::uint32_t window;
    std::int16_t xOffset;
    std::int16_t yOffset;
};
// The header must be exactly four protocol words, so that the rectangle list starts where the
// server reads it.
static_assert(sizeof(ShapeRectanglesRequest) == 16);

bool ShapePresent(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* reply =
        xcb_get_extension_data(connection, &g_shapeExtension);
    return reply != nullptr && reply->present != 0;
}

xcb_rectangle_t ToRectangle(const QRect& r) {
    xcb_rectangle_t out;
    // X rectangles hold 16-bit coordinates and sizes. Values out of range are clamped rather than
    // wrapped, and a negative width or height becomes 0.
    out.x = std::int16_t(std::clamp(r.x(), SHRT_MIN, SHRT_MAX));
    out.y = std::int16_t(std::clamp(r.y(), SHRT_MIN, SHRT_MAX));
    out.width = std::uint16_t(std::clamp(r.width(), 0, int(USHRT_MAX)));
    out.height = std::uint16_t(std::clamp(r.height(), 0, int(USHRT_MAX)));
    return out;
}

}  // namespace

bool HasNativeShape() {
    xcb_connection_t* connection = QtX11Connection();
    return connection != nullptr && ShapePresent(connection);
}

bool SetNativeShape(QWidget* window, const QRegion& devicePixels) {
    xcb_connection_t* connection = QtX11Connection();
    // Checking WA_WState_Created first means winId() below names a native window that already
    // exists.
    if (window == nullptr || !window->isWindow() || connection == nullptr ||
        !window->testAttribute(Qt::WA_WState_Created) || !ShapePresent(connection)) {
        return false;
    }
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(std::size_t(devicePixels.rectCount()));
    for (const QRect& r : devicePixels) {
        rectangles.push_back(ToRectangle(r));
    }

    ShapeRectanglesRequest request{};
    request.operation = kShapeSet;
    request.destinationKind = kShapeBounding;
    // Unsorted ordering makes no claim about the order of the region's rectangles.
    request.ordering = kUnsorted;
    request.window = std::uint32_t(window->winId());
    static const xcb_protocol_request_t kProtocol = {/*count=*/4, &g_shapeExtension,
                                                     kShapeRectangles, /*isvoid=*/1};
    // libxcb fills in the opcodes and the length, and uses the two parts
    // before the first one given; the others pad each part to 4 bytes (both
    // are whole words already).
    struct iovec parts[6] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[4].iov_base = rectangles.data();
    parts[4].iov_len = rectangles.size() * sizeof(xcb_rectangle_t);
    // The count of 4 covers parts 2 to 5, and parts 3 and 5 stay empty for padding. An empty
    // region sends no rectangles, which leaves the window with no visible area.
    xcb_send_request(connection, 0, parts + 2, &kProtocol);
    xcb_flush(connection);
    return true;
}
