#pragma once

class CRoundClockStatic;
class CTextStatic;
class QString;

// How the clock windows speak to assistive technologies.

// Makes Qt ask this module for the interfaces of the analog clock and the
// on-screen text windows; safe to call again.
void InstallClockAccessibility();
// The analog clock ticked (see AnalogClockAccessible::OnTick); true when a
// new minute was announced.
bool NotifyAnalogClockTick(CRoundClockStatic* clock);
// A text window took a new text: an alarm's text is announced, a clock's
// is not (it would be every second). True when it was announced.
bool NotifyTextWindowChanged(CTextStatic* window);
// `text` as it is read: the control characters U+0080 ... U+0082 that switch
// fonts are dropped, line breaks become blanks.
QString SpokenWindowText(const QString& text);
