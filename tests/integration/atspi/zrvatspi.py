"""Finding and working the program's controls over AT-SPI, as a screen reader
or a test robot does: by role and accessible name, never by position."""

import time

import pyatspi

TIMEOUT = 20.0


class NotFound(Exception):
    pass


def _walk(acc, depth=0, limit=40):
    if acc is None or depth > limit:
        return
    yield acc
    try:
        children = list(acc)
    except Exception:
        return
    for child in children:
        yield from _walk(child, depth + 1, limit)


def _matches(acc, role, name):
    try:
        if role is not None and acc.getRoleName() != role:
            return False
        if name is not None and acc.name.replace("&", "") != name:
            return False
        return True
    except Exception:
        return False


def wait_for(find, what, timeout=TIMEOUT):
    """Calls `find` until it gives something; raises NotFound after `timeout`."""
    end = time.monotonic() + timeout
    while True:
        found = find()
        if found is not None:
            return found
        if time.monotonic() > end:
            raise NotFound(what)
        time.sleep(0.1)


def application(name, timeout=TIMEOUT):
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        return None

    return wait_for(find, "application " + name, timeout)


def main_window(app, timeout=TIMEOUT):
    """The main window: a frame titled "... - Zorvane", not the on-screen
    clock's or the alarm text's windows, which are frames too."""
    def find_frame():
        for acc in app:
            try:
                if acc.getRoleName() == "frame" and acc.name.endswith(" - Zorvane"):
                    return acc
            except Exception:
                pass
        return None

    return wait_for(find_frame, "the main window", timeout)


def find(root, role=None, name=None, showing=False):
    for acc in _walk(root):
        if _matches(acc, role, name):
            if showing and not acc.getState().contains(pyatspi.STATE_SHOWING):
                continue
            return acc
    return None


def child(root, role=None, name=None, showing=False, timeout=TIMEOUT):
    return wait_for(lambda: find(root, role, name, showing),
                    "%s %r" % (role or "anything", name), timeout)


def do_action(acc, *names):
    action = acc.queryAction()
    available = [action.getName(i) for i in range(action.nActions)]
    for wanted in names:
        if wanted in available:
            action.doAction(available.index(wanted))
            return
    raise NotFound("none of the actions %s on %r (it has %s)" % (names, acc.name, available))


def press(acc):
    do_action(acc, "Press", "Click", "Toggle", "Trigger")


def toggle(acc):
    do_action(acc, "Toggle", "Press", "Click")


def is_checked(acc):
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def set_text(acc, text):
    editable = acc.queryEditableText()
    editable.setTextContents(text)


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def select_list_item(listacc, name):
    """Selects the item called `name` of a list, as a click on it does."""
    item = child(listacc, None, name)
    if "Selection" in pyatspi.utils.listInterfaces(listacc):
        listacc.querySelection().selectChild(item.getIndexInParent())
    else:
        # Lists without a selection interface select an item by its toggle.
        do_action(item, "Toggle", "Press", "Click")
    wait_for(lambda: True if item.getState().contains(pyatspi.STATE_SELECTED) else None,
             "%r selected" % name)
    return item


def menu_command(frame, menu, command):
    """Opens `menu` of the window's menu bar and triggers its item `command`."""
    item = child(frame, "menu item", menu)
    do_action(item, "ShowMenu", "Press")
    entry = child(item, "menu item", command)
    do_action(entry, "Press", "Trigger", "Click")
