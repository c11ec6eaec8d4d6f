#pragma once

#include <QString>

// What an account's address typed by the user is, before any server is
// asked: the server's own address, a host name to ask, or an e-mail-style
// address whose domain is asked (RFC 6764).
struct CalendarAddress {
    enum class Kind {
        kEmpty,
        kUrl,      // http:// or https:// with a host
        kHost,     // a host name, optionally with a port and path
        kEmail,    // local part @ domain
        kInvalid,  // anything else: another scheme, blanks, no host
    };

    Kind kind = Kind::kEmpty;
    // Where discovery starts: the URL itself, https:// before a host, or the
    // domain of an e-mail address as https://domain/. Empty unless valid.
    QString start;

    // `text` with blanks around it ignored.
    static CalendarAddress Parse(const QString& text);
    bool IsValid() const { return kind != Kind::kEmpty && kind != Kind::kInvalid; }
};
