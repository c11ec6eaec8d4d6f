"""Fills in the Calendar account page of the running program's configuration
dialog, reached from its menu, and confirms with OK.

Usage: account.py ADDRESS USER PASSWORD. Run with the session's DISPLAY and
bus; prints what the page said of the password, then "done", else the step
that failed, and exits non-zero."""

import sys
import traceback

import zrvatspi as z


def main(address, user, password):
    app = z.application("Zorvane")
    frame = z.main_window(app)
    z.menu_command(frame, "Tools", "Configuration")
    dialog = z.child(app, "dialog", "Configuration")
    z.select_list_item(z.child(dialog, "list", "Pages"), "Calendar account")

    z.set_text(z.child(dialog, "text", "Server or e-mail address:", showing=True), address)
    z.set_text(z.child(dialog, "text", "User name:", showing=True), user)
    z.set_text(z.child(dialog, "password text", "Password:", showing=True), password)
    z.child(dialog, "push button", "Sync now", showing=True)

    z.press(z.child(dialog, "push button", "OK"))
    z.wait_for(lambda: None if z.find(app, "dialog", "Configuration") else True,
               "the dialog closed")

    # Opened again, the page says where the password went.
    z.menu_command(frame, "Tools", "Configuration")
    dialog = z.child(app, "dialog", "Configuration")
    z.select_list_item(z.child(dialog, "list", "Pages"), "Calendar account")
    places = {"The password is kept in the desktop's keyring.": "keyring",
              "No keyring is unlocked: the password is kept only until Zorvane ends and "
              "will be asked for again.": "session"}
    said = z.wait_for(lambda: next((place for text, place in places.items()
                                    if z.find(dialog, "label", text, showing=True)), None),
                      "the password's place said")
    print("password: %s" % said, flush=True)
    z.press(z.child(dialog, "push button", "Cancel"))
    z.wait_for(lambda: None if z.find(app, "dialog", "Configuration") else True,
               "the dialog closed")
    print("done", flush=True)


if __name__ == "__main__":
    try:
        main(*sys.argv[1:4])
    except Exception as error:  # the test prints what went wrong
        print("failed: %s: %s" % (type(error).__name__, error), flush=True)
        traceback.print_exc()
        sys.exit(1)
