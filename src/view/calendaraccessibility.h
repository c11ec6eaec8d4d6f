#pragma once

// How the month calendar speaks to assistive technologies: Qt asks a factory
// installed here for the calendar's interface (CalendarAccessible, with its
// table of days). The calendar knows nothing of its interface; it only tells
// Qt when the selected day moved.
//
// Every program linked with the calendar installs the factory as its
// application object is made; tests that make their application otherwise
// may call this again (it is safe to).
void InstallCalendarAccessibility();
