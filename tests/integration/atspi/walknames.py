"""Opens every window of the running program over AT-SPI, as a screen reader
user would, and lists each control a user can reach (focusable, or one that
acts: buttons, boxes, edits, lists, tables, sliders, tabs, menu items) that
has no accessible name. Reads the calendar's days and the analog clock.

Run with the session's DISPLAY and bus. Prints one "read: ..." line per thing
read, "unnamed: WINDOW: ROLE at PATH" for each control without a name, and
"done" when every window was opened and every control had a name; otherwise
exits non-zero."""

import subprocess
import sys
import traceback

import pyatspi

import zrvatspi as z

CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "text", "password text",
    "combo box", "spin button", "list", "list box", "table", "tree", "tree table", "slider",
    "page tab", "menu item", "check menu item", "radio menu item", "menu", "cell",
    "list item", "table cell",
}
# Parts that are the named control itself to a screen reader, not controls
# of their own: the rows of a list read as the list's items, a combo box's
# drop-down list, a spin box's text.
SKIP_INSIDE = {"combo box", "spin button"}

unnamed = []


def path_of(acc):
    parts = []
    node = acc
    while node is not None and len(parts) < 12:
        try:
            parts.append("%s[%s]" % (node.getRoleName(), node.name))
            node = node.parent
        except Exception:
            break
    return " / ".join(reversed(parts[:5]))


# The rows and cells of lists and tables are their data, read as it stands
# (an empty column is no fault); the list or table itself carries the name.
DATA_ROLES = {"table cell", "list item", "cell", "tree item"}


def reachable(acc):
    role = acc.getRoleName()
    if role in ("separator", "filler", "panel", "label", "scroll bar", "page tab list"):
        return False
    if role in DATA_ROLES:
        return False
    # A menu's hidden entries (recent files not yet there) cannot be reached.
    if role.endswith("menu item") and not acc.getState().contains(pyatspi.STATE_VISIBLE):
        return False
    if role in CONTROL_ROLES:
        return True
    state = acc.getState()
    return state.contains(pyatspi.STATE_FOCUSABLE)


def check_names(window, label):
    """Every reachable control under `window` (shown or on a hidden page)."""
    count = 0

    def walk(acc, depth):
        nonlocal count
        if acc is None or depth > 40:
            return
        try:
            role = acc.getRoleName()
        except Exception:
            return
        if depth > 0 and reachable(acc):
            count += 1
            # List rows and table cells carry their own text as their name.
            if not acc.name.replace("&", "").strip():
                unnamed.append("%s: %s at %s" % (label, role, path_of(acc)))
        if role in SKIP_INSIDE:
            return
        try:
            children = list(acc)
        except Exception:
            return
        for c in children:
            walk(c, depth + 1)

    walk(window, 0)
    print("checked: %s, %d controls" % (label, count), flush=True)
    if count == 0:
        unnamed.append("%s: no controls found at all" % label)


def press_nowait(acc):
    """Presses a button that opens a dialog with a loop of its own: the
    program answers the press only when that dialog closes, so the press is
    not waited for."""
    pyatspi.setTimeout(800, 800)
    try:
        z.press(acc)
    except Exception:
        pass
    finally:
        pyatspi.setTimeout(25000, 60000)


def check_menus(frame, label):
    """Opens each menu of the menu bar and checks the entries it shows."""
    bar = z.child(frame, "menu bar")
    for top in list(bar):
        z.do_action(top, "ShowMenu", "Press")
        popup = z.wait_for(
            lambda: find_by(top, lambda a: a.getRoleName() == "popup menu" and
                            a.getState().contains(pyatspi.STATE_SHOWING)),
            "the %s menu open" % top.name)
        check_names(popup, "%s menu %s" % (label, top.name))
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        z.wait_for(lambda: None if popup.getState().contains(pyatspi.STATE_SHOWING) else True,
                   "the %s menu closed" % top.name)
    # The menu bar lets go of the keyboard.
    subprocess.run(["xdotool", "key", "Escape"], check=True)


def close_with(dialog, app, title, *buttons):
    for name in buttons:
        button = z.find(dialog, "push button", name)
        if button is not None:
            z.press(button)
            break
    else:
        raise z.NotFound("no %s button in %s" % (buttons, title))
    z.wait_for(lambda: None if z.find(app, None, title, showing=True) else True,
               "%s closed" % title)


def find_by(root, wanted, depth=0):
    if root is None or depth > 40:
        return None
    try:
        if wanted(root):
            return root
        children = list(root)
    except Exception:
        return None
    for c in children:
        found = find_by(c, wanted, depth + 1)
        if found is not None:
            return found
    return None


def window_of(app, title, timeout=z.TIMEOUT):
    def find():
        for w in app:
            if w is not None and w.name.replace("&", "") == title:
                return w
        return None

    return z.wait_for(find, "window " + title, timeout)


def read_calendar(frame, note):
    days = z.child(frame, "table", None)
    z.wait_for(lambda: days if days.name.startswith("Days of") else None, "the table of days")
    table = days.queryTable()
    print("read: %s, %d x %d" % (days.name, table.nRows, table.nColumns), flush=True)
    headers = [table.getColumnHeader(c).name for c in range(table.nColumns)]
    print("read: headers %s" % ", ".join(headers), flush=True)
    found = None
    for r in range(table.nRows):
        for c in range(table.nColumns):
            cell = table.getAccessibleAt(r, c)
            if note in cell.name:
                found = cell.name
            if cell.getState().contains(pyatspi.STATE_SELECTED):
                print("read: selected %s" % cell.name, flush=True)
    if found is None:
        raise z.NotFound("no day reads the note %r" % note)
    print("read: day %s" % found, flush=True)


def read_label(window, caption):
    """The label described by `caption`: what it shows is its name."""
    label = z.wait_for(
        lambda: find_by(window, lambda a: a.getRoleName() == "label" and
                        a.description == caption and
                        a.getState().contains(pyatspi.STATE_SHOWING)),
        "the label %r" % caption)
    return label.name


def read_values(window, title):
    """Labels that show a changing value are read by the value."""
    if title == "Stopwatch":
        print("read: stopwatch %s" % read_label(window, "Elapsed time"), flush=True)
    elif title == "Configuration":
        z.select_list_item(z.child(window, "list", "Pages"), "Plugins")
        print("read: plugin description %s" % read_label(window, "Description"), flush=True)


def main():
    note = sys.argv[1] if len(sys.argv) > 1 else ""
    app = z.application("Zorvane")

    # What shows at start: the missed reminders, then the alarm's turn-off.
    missed = window_of(app, "Missed reminders")
    check_names(missed, "Missed reminders")
    close_with(missed, app, "Missed reminders", "Close")

    # The alarm's turn-off dialog, from its key, before any menu has the
    # keyboard.
    # The alarm shows from the tick after the missed reminders were dealt
    # with; the key does nothing before, so it is pressed until it opens.
    turnoff = None
    for _ in range(30):
        subprocess.run(["xdotool", "key", "ctrl+shift+minus"], check=True)
        try:
            turnoff = window_of(app, "Turn off alarm", timeout=1.0)
            break
        except z.NotFound:
            pass
    if turnoff is None:
        raise z.NotFound("the turn-off dialog never opened")
    check_names(turnoff, "Turn off alarm")
    close_with(turnoff, app, "Turn off alarm", "Cancel")

    # The main window, not the on-screen clock's window beside it.
    frame = z.wait_for(lambda: find_by(app, lambda a: a.getRoleName() == "frame" and
                                       a.name.endswith(" - Zorvane")), "the main window")
    check_names(frame, "Main window")
    check_menus(frame, "Main window")
    read_calendar(frame, note)
    clock = z.wait_for(lambda: find_by(frame, lambda a: a.description == "Clock"),
                       "the analog clock")
    print("read: clock %s (%s)" % (clock.name, clock.getRoleName()), flush=True)
    print("read: window description %s" % frame.description, flush=True)


    for menu, command, title, close in (
            ("Tools", "Configuration", "Configuration", "Cancel"),
            ("Tools", "Stopwatch", "Stopwatch", "Close"),
            ("Tools", "Special symbols", "Special symbols", "Cancel"),
            ("Zorvane", "About...", "About Zorvane", "OK")):
        z.menu_command(frame, menu, command)
        window = window_of(app, title)
        check_names(window, title)
        read_values(window, title)
        close_with(window, app, title, close)

    z.menu_command(frame, "View", "Reminders")
    lists = window_of(app, "Reminders")
    check_names(lists, "Reminders")
    press_nowait(z.child(lists, "push button", "Add", showing=True))
    editor = window_of(app, "Reminder")
    check_names(editor, "Reminder")
    close_with(editor, app, "Reminder", "Cancel")

    tabs = z.child(lists, "page tab list")
    z.do_action(tabs[1], "Press", "Switch", "Click", "Activate")
    # Add on this page opens the day editor, which shows the switch took.
    press_nowait(z.child(lists, "push button", "Add", showing=True))
    day = window_of(app, "Day Note")
    check_names(day, "Day Note")
    close_with(day, app, "Day Note", "Cancel")

    for problem in unnamed:
        print("unnamed: %s" % problem, flush=True)
    if unnamed:
        sys.exit(1)
    print("done", flush=True)


if __name__ == "__main__":
    try:
        main()
    except SystemExit:
        raise
    except Exception as error:  # the test prints what went wrong
        for problem in unnamed:
            print("unnamed: %s" % problem, flush=True)
        print("failed: %s: %s" % (type(error).__name__, error), flush=True)
        traceback.print_exc()
        sys.exit(1)
