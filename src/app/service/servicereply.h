#pragma once

#include <QString>

// What a request of the scripting service came to: done, or the reason it
// was refused. The service turns each reason into a named D-Bus error.
struct ServiceReply {
    enum class Error {
        None,
        BadExpression,  // the time expression cannot be read
        NoAlarm,        // nothing is showing to turn off or postpone
        OutOfRange,     // a number outside what the request takes
        NoQuickString,  // the document has no quick-paste string of that number
        NoWallpaper,    // the wallpaper changer is off, blocked today or has no picture
        NotReady,       // the program is closing
        NoAccount,      // no calendar account is set up to sync with
    };

    Error error = Error::None;
    QString message;  // why, when refused

    bool Ok() const { return error == Error::None; }
    static ServiceReply Done() { return {}; }
    static ServiceReply Refused(Error error, const QString& message) { return {error, message}; }
};
