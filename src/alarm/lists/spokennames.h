#pragma once

#include <QString>

class QPushButton;
class QWidget;

// How screen readers name the controls of the lists window and the editors.

// A text of the "accessibleNames" table in the interface language.
QString SpokenText(const char* key);

// Names `control` after the label that stands beside it, without its "&".
void NameAfterLabel(QWidget* control, const QString& label);

// A "..." button is said as "Browse", described by what it chooses
// (`descriptionKey` of the "accessibleNames" table).
void NameBrowseButton(QPushButton* button, const char* descriptionKey);
