#pragma once

#include <QLocale>

// The locale of an interface language setting: 0 Russian, 1 English,
// 2 Ukrainian (anything else English). Its data comes with Qt, so no system
// locale has to be installed.
QLocale InterfaceLocale(int language);
