#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include "model/datetime.h"

// A local moment in the JSON files kept beside the settings, exactly: its
// status and its number (and, for a reader's eyes only, its ISO text).
QJsonObject MomentJson(const DateTime& moment);
// The moment `value` holds; false when it holds none.
bool MomentOf(const QJsonValue& value, DateTime& out);
