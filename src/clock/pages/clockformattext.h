#pragma once

#include <QString>

// The clock format as the user edits it. In the stored format the raised
// small text starts at U+0081 and ends at U+0082 (see textlayout.h); an edit
// field would show these as nothing, so the page shows them as the codes the
// user types for them, "%~" and "%-".

// The stored format as shown in the edit field: U+0081 as "%~", U+0082 as "%-".
QString ClockFormatForEditing(const QString& stored);
// The edited format as stored: every "%~" becomes U+0081, every "%-" U+0082.
QString ClockFormatForStoring(const QString& edited);

// The help text beside the format field in the interface language: the
// strftime codes and the program's own codes, one per line.
QString ClockFormatHelp();
