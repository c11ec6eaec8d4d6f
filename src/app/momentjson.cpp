/*
 * Writes a DateTime as a JSON object of its status and ole number, adding ISO text for valid
 * moments only, and reads one back.
 */
#include "app/momentjson.h"

#include <QString>

QJsonObject MomentJson(const DateTime& moment) {
    QJsonObject json{{"status", static_cast<int>(moment.status())}, {"ole", moment.ole()}};
    if (moment.IsValid()) {
        json["iso"] = QString::fromStdString(moment.ToIso());
    }
    return json;
}

bool MomentOf(const QJsonValue& value, DateTime& out) {
    const QJsonObject json = value.toObject();
    const int status = json["status"].toInt(-1);
    // A missing status reads as -1 and fails the range; the iso text is never read back.
    if (!json["ole"].isDouble() || status < DateTime::Valid || status > DateTime::Null) {
        return false;
    }
    out = DateTime(json["ole"].toDouble(), static_cast<DateTime::Status>(status));
    return true;
}
