#pragma once

#include <string>

#include "model/datetime.h"

// Reads a date and time as written in US English: "M/D/YYYY H:MM:SS",
// "M/D/YYYY H:MM", "M/D/YYYY", each time optionally followed by AM or PM, or a
// time alone (which falls on 1899-12-30). Two-digit years 00-29 are 20xx and
// 30-99 are 19xx. Surrounding blanks are ignored. Anything else, or a date that
// does not exist, gives an invalid DateTime.
DateTime ParseUsDateTime(const std::string& text);
