#pragma once

class QDateEdit;

// The date fields of the editors in the interface language: its short date
// with a four-digit year, and a calendar to pick from with its month names
// and its first day of the week (the main window's calendar keeps the same).
class DateFieldLanguage {
public:
    // language: the interface language setting, 0 Russian, 1 English, 2 Ukrainian.
    static void Apply(QDateEdit* field, int language);
};
