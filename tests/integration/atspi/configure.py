"""Changes one value on each of three pages of the running program's
configuration dialog, reached from its menu, and confirms with OK.

Run with the session's DISPLAY and bus; prints "done" when all went through,
else the step that failed, and exits non-zero."""

import sys
import traceback

import zrvatspi as z


def main():
    app = z.application("Zorvane")
    frame = z.main_window(app)
    z.menu_command(frame, "Tools", "Configuration")
    dialog = z.child(app, "dialog", "Configuration")
    pages = z.child(dialog, "list", "Pages")

    z.select_list_item(pages, "General")
    minimized = z.child(dialog, "check box", "Start minimized.", showing=True)
    z.toggle(minimized)
    z.wait_for(lambda: True if z.is_checked(minimized) else None, "Start minimized. checked")

    z.select_list_item(pages, "Clock Control Format")
    fmt = z.child(dialog, "text", "OSD Time Format", showing=True)
    z.set_text(fmt, "%H:%M:%S")

    z.select_list_item(pages, "Wallpaper Changer")
    enable = z.child(dialog, "check box", "Enable Wallpaper Changer", showing=True)
    z.toggle(enable)
    z.wait_for(lambda: True if z.is_checked(enable) else None, "the changer checked")

    z.press(z.child(dialog, "push button", "OK"))
    z.wait_for(lambda: None if z.find(app, "dialog", "Configuration") else True,
               "the dialog closed")
    print("done", flush=True)


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # the test prints what went wrong
        print("failed: %s: %s" % (type(error).__name__, error), flush=True)
        traceback.print_exc()
        sys.exit(1)
