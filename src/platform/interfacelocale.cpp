/*
 * Maps the interface language setting to a fixed Qt locale, with United States English for every
 * value other than 0 and 2.
 */
#include "platform/interfacelocale.h"

QLocale InterfaceLocale(int language) {
    switch (language) {
        case 0:
            return QLocale(QLocale::Russian, QLocale::Russia);
        case 2:
            return QLocale(QLocale::Ukrainian, QLocale::Ukraine);
        default:
            return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}
