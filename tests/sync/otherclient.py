#!/usr/bin/python3
"""Another calendar program on the same account, as a phone's sync app is.

Usage: otherclient.py URL USER PASSWORD_FILE CALENDAR_URL COMMAND [ARG]
  put FILE.ics   stores the event of the file (python3-caldav's save_event)
  get UID        prints the server's copy of the event
  list           prints each event's UID and SUMMARY, one per line
  delete UID     deletes the event
"""
import sys

import caldav


def main():
    url, user, password_file, calendar_url, command = sys.argv[1:6]
    with open(password_file, encoding="utf-8") as f:
        password = f.readline().rstrip("\n")
    client = caldav.DAVClient(url, username=user, password=password)
    calendar = caldav.Calendar(client=client, url=calendar_url)
    if command == "put":
        with open(sys.argv[6], encoding="utf-8") as f:
            calendar.save_event(f.read())
    elif command == "get":
        sys.stdout.write(calendar.event_by_uid(sys.argv[6]).data)
    elif command == "delete":
        calendar.event_by_uid(sys.argv[6]).delete()
    elif command == "list":
        for event in calendar.events():
            component = event.icalendar_instance.walk("VEVENT")[0]
            print(f"{component.get('UID')}\t{component.get('SUMMARY')}")
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
