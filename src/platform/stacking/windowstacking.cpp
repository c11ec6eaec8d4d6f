#include "platform/stacking/windowstacking.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Windows of other programs are at most this deep below the root; a chain
// longer than this is not followed.
constexpr int kMaxDepth = 16;
// With more windows than this above ours, asking about each costs more than
// raising does.
constexpr size_t kMaxAbove = 64;

}  // namespace

std::optional<bool> IsTopmostWindow(xcb_connection_t* c, uint32_t window) {
    if (c == nullptr || xcb_connection_has_error(c) || window == 0) {
        return std::nullopt;
    }
    // The child of the root that holds the window: the window itself, or the
    // frame a window manager made for it.
    uint32_t top = window;
    uint32_t root = 0;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        root = tree->root;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) {
            break;
        }
        top = tree->parent;
    }
    Reply<xcb_query_tree_reply_t> rootTree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!rootTree) {
        return std::nullopt;
    }
    // Children come bottom first: every one after ours lies above it.
    const xcb_window_t* children = xcb_query_tree_children(rootTree.get());
    const int count = xcb_query_tree_children_length(rootTree.get());
    int ours = -1;
    for (int i = 0; i < count; ++i) {
        if (children[i] == top) {
            ours = i;
        }
    }
    if (ours < 0) {
        return std::nullopt;
    }
    const size_t above = size_t(count - ours - 1);
    if (above > kMaxAbove) {
        return false;
    }
    // All questions first, then the answers: one wait for the whole lot.
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(above);
    for (int i = ours + 1; i < count; ++i) {
        cookies.push_back(xcb_get_window_attributes(c, children[i]));
    }
    bool topmost = true;
    for (const auto& cookie : cookies) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, cookie, nullptr));
        // A window gone meanwhile covers nothing.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            topmost = false;
        }
    }
    return topmost;
}

std::optional<bool> IsTopmostWindow(uintptr_t window) {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr) {
        return std::nullopt;
    }
    return IsTopmostWindow(x11->connection(), uint32_t(window));
}
