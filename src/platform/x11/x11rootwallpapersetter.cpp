#include "platform/x11/x11rootwallpapersetter.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/x11/bmppicture.h"

namespace {

bool Fail(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
    return false;
}

struct ConnectionCloser {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// The text of an X error, for the reason given to the caller.
std::string Describe(const char* what, xcb_generic_error_t* e) {
    std::string text =
        std::string(what) + " failed (X error " + std::to_string(e->error_code) + ")";
    std::free(e);
    return text;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::char_traits<char>::length(name)), name), nullptr);
    if (!reply) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The pixmap a root property names, or none.
xcb_pixmap_t PixmapProperty(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, property, XCB_ATOM_PIXMAP, 0, 1), nullptr);
    xcb_pixmap_t pixmap = XCB_NONE;
    if (reply && reply->type == XCB_ATOM_PIXMAP && reply->format == 32 &&
        xcb_get_property_value_length(reply) >= 4) {
        pixmap = *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return pixmap;
}

// How the screen's pixels are laid out in an image sent to the server.
struct PixelLayout {
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    bool msbFirst = false;

    uint32_t Value(uint32_t rgb) const {
        uint32_t value = 0;
        for (int i = 0; i < 3; ++i) {
            const uint32_t c = (rgb >> (16 - 8 * i)) & 0xff;
            const int bits = std::popcount(masks[i]);
            const int shift = std::countr_zero(masks[i]);
            const uint32_t scaled = bits >= 8 ? c << (bits - 8) : c >> (8 - bits);
            value |= (scaled << shift) & masks[i];
        }
        return value;
    }
    size_t RowBytes(int width) const {
        const size_t bits = size_t(width) * size_t(bitsPerPixel);
        const size_t pad = size_t(scanlinePad);
        return (bits + pad - 1) / pad * pad / 8;
    }
};

bool FindLayout(const xcb_setup_t* setup, const xcb_screen_t* screen, PixelLayout* layout,
                std::string* error) {
    const xcb_visualtype_t* visual = nullptr;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem && !visual;
         xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual) {
                visual = v.data;
                break;
            }
        }
    }
    if (!visual || (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR &&
                    visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR)) {
        return Fail(error, "The X screen has no true-colour root visual");
    }
    layout->masks[0] = visual->red_mask;
    layout->masks[1] = visual->green_mask;
    layout->masks[2] = visual->blue_mask;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == screen->root_depth) {
            layout->bitsPerPixel = f.data->bits_per_pixel;
            layout->scanlinePad = f.data->scanline_pad;
        }
    }
    if (layout->bitsPerPixel != 8 && layout->bitsPerPixel != 16 && layout->bitsPerPixel != 24 &&
        layout->bitsPerPixel != 32) {
        return Fail(error, "Unsupported X pixel format of " + std::to_string(layout->bitsPerPixel) +
                               " bits");
    }
    if (layout->scanlinePad < 8 || layout->scanlinePad % 8 != 0) {
        layout->scanlinePad = 32;
    }
    layout->msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    return true;
}

// The picture placed on a screen of the given size, as 0x00RRGGBB: centred
// on black (cut where it is larger), tiled from the top left, or stretched
// to the screen with the nearest pixel.
uint32_t ScreenPixel(const BmpPicture& picture, int style, int x, int y, int sw, int sh) {
    const int w = picture.Width();
    const int h = picture.Height();
    switch (style) {
        case 0: {
            const int px = x - (sw - w) / 2;
            const int py = y - (sh - h) / 2;
            return px >= 0 && px < w && py >= 0 && py < h ? picture.Pixel(px, py) : 0;
        }
        case 1:
            return picture.Pixel(x % w, y % h);
        default:
            return picture.Pixel(int(int64_t(x) * w / sw), int(int64_t(y) * h / sh));
    }
}

void StorePixel(uint8_t* p, uint32_t value, const PixelLayout& layout) {
    const int bytes = layout.bitsPerPixel / 8;
    for (int i = 0; i < bytes; ++i) {
        const int byte = layout.msbFirst ? bytes - 1 - i : i;
        p[i] = uint8_t(value >> (8 * byte));
    }
}

}  // namespace

bool X11RootWallpaperSetter::Apply(const std::string& bmpPath, int style, std::string* error) {
    BmpPicture picture;
    if (!picture.Load(bmpPath, error)) {
        return false;
    }
    int screenNumber = 0;
    Connection connection(
        xcb_connect(m_displayName.empty() ? nullptr : m_displayName.c_str(), &screenNumber));
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c)) {
        const char* env = std::getenv("DISPLAY");
        const std::string name = !m_displayName.empty() ? m_displayName : env ? env : "";
        return Fail(error, "Cannot connect to the X display \"" + name + "\"");
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_screen_t* screen = screens.data;
    PixelLayout layout;
    if (!screen || !FindLayout(setup, screen, &layout, error)) {
        return screen ? false : Fail(error, "The X display has no such screen");
    }
    const xcb_window_t root = screen->root;
    const int sw = screen->width_in_pixels;
    const int sh = screen->height_in_pixels;

    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    if (xcb_generic_error_t* e =
            xcb_request_check(c, xcb_create_pixmap_checked(c, screen->root_depth, pixmap, root,
                                                           uint16_t(sw), uint16_t(sh)))) {
        return Fail(error, Describe("Creating the root pixmap", e));
    }
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);

    // The image goes in strips that each fit into one request.
    const size_t rowBytes = layout.RowBytes(sw);
    const size_t maxRequest = size_t(xcb_get_maximum_request_length(c)) * 4;
    const size_t stripRows = std::clamp<size_t>(std::min<size_t>((maxRequest - 64) / rowBytes, 64),
                                                1, size_t(std::max(sh, 1)));
    std::vector<uint8_t> strip(rowBytes * stripRows);
    const int bytesPerPixel = layout.bitsPerPixel / 8;
    // A picture made for this screen on the usual 32-bit visual goes out row
    // by row without the per-pixel mask arithmetic.
    const bool identity = picture.Width() == sw && picture.Height() == sh &&
                          std::endian::native == std::endian::little && layout.bitsPerPixel == 32 &&
                          !layout.msbFirst && layout.masks[0] == 0xff0000 &&
                          layout.masks[1] == 0xff00 && layout.masks[2] == 0xff;
    for (int top = 0; top < sh; top += int(stripRows)) {
        const int rows = std::min(int(stripRows), sh - top);
        for (int r = 0; r < rows; ++r) {
            uint8_t* out = strip.data() + size_t(r) * rowBytes;
            if (identity) {
                auto* out32 = reinterpret_cast<uint32_t*>(out);
                for (int x = 0; x < sw; ++x) {
                    out32[x] = picture.Pixel(x, top + r);
                }
                continue;
            }
            for (int x = 0; x < sw; ++x) {
                StorePixel(out + size_t(x) * size_t(bytesPerPixel),
                           layout.Value(ScreenPixel(picture, style, x, top + r, sw, sh)), layout);
            }
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(sw), uint16_t(rows), 0,
                      int16_t(top), 0, screen->root_depth, uint32_t(rowBytes * size_t(rows)),
                      strip.data());
    }
    xcb_free_gc(c, gc);

    const xcb_atom_t rootAtom = Atom(c, "_XROOTPMAP_ID");
    const xcb_atom_t setrootAtom = Atom(c, "ESETROOT_PMAP_ID");
    if (rootAtom == XCB_ATOM_NONE || setrootAtom == XCB_ATOM_NONE) {
        xcb_free_pixmap(c, pixmap);
        return Fail(error, "Cannot name the root pixmap properties");
    }
    const xcb_pixmap_t oldRoot = PixmapProperty(c, root, rootAtom);
    const xcb_pixmap_t oldSetroot = PixmapProperty(c, root, setrootAtom);

    const uint32_t background[] = {pixmap};
    xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXMAP, background);
    xcb_clear_area(c, 0, root, 0, 0, 0, 0);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, rootAtom, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    // The requests before were not checked one by one; the round trip of
    // this checked one brings in any error of theirs too.
    if (xcb_generic_error_t* e = xcb_request_check(
            c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, root, setrootAtom,
                                           XCB_ATOM_PIXMAP, 32, 1, &pixmap))) {
        xcb_free_pixmap(c, pixmap);
        return Fail(error, Describe("Setting the root pixmap", e));
    }
    for (xcb_generic_event_t* event; (event = xcb_poll_for_event(c)) != nullptr;) {
        if (event->response_type == 0) {
            xcb_free_pixmap(c, pixmap);
            return Fail(error, Describe("Drawing the root pixmap",
                                        reinterpret_cast<xcb_generic_error_t*>(event)));
        }
        std::free(event);
    }
    // Both properties naming one pixmap mark it as left behind by a setter
    // that kept its client for it; ending that client frees it. Anything else
    // may be a pixmap a running program still owns, and is left alone.
    if (oldSetroot != XCB_NONE && oldSetroot == oldRoot && oldSetroot != pixmap) {
        if (xcb_generic_error_t* e = xcb_request_check(c, xcb_kill_client_checked(c, oldSetroot))) {
            std::free(e);  // already gone
        }
    }
    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    // A round trip, so the server has taken the close-down mode before the
    // connection ends; otherwise a busy server may see the end first and free
    // the pixmap with the connection.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (xcb_connection_has_error(c)) {
        return Fail(error, "The connection to the X display broke");
    }
    return true;
}
