#pragma once

#include <QJsonObject>
#include <QString>

class CAlarmDoc;

// The document as JSON: every stored field under its own name, date-times as
// {"status", "ole", "iso"}. Reading takes the record defaults for missing keys.
namespace documentjson {

QJsonObject ToJson(CAlarmDoc& doc);
// Fills `doc` (which should be new); false with a message naming the key on a bad value.
bool FromJson(const QJsonObject& json, CAlarmDoc& doc, QString& error);

}  // namespace documentjson
