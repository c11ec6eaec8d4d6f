/*
 * Sorts a typed account address into an http or https URL, an e-mail-style address, a bare host or
 * an invalid entry, tried in that order. It gives each valid one the address that discovery starts
 * from.
 */
#include "app/calendaraddress.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// A host name or address, with an optional port: letters of any script,
// digits, dots, hyphens; or an IPv6 address in brackets.
bool IsHostAndPort(const QString& text) {
    // Static, so the pattern is compiled once; with the Unicode option, \w lets host names in any
    // script through.
    static const QRegularExpression host(
        QStringLiteral(R"(^(\[[0-9A-Fa-f:.]+\]|[\w-]+(\.[\w-]+)*)(:\d{1,5})?$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return host.match(text).hasMatch();
}

}  // namespace

CalendarAddress CalendarAddress::Parse(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        return {};
    }
    // Any blank inside, as in "my host", makes the text invalid, since no accepted form can hold
    // one.
    if (typed.contains(QRegularExpression(QStringLiteral("\\s")))) {
        return {Kind::kInvalid, {}};
    }
    const qsizetype scheme = typed.indexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        const QUrl url(typed, QUrl::StrictMode);
        const QString name = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() ||
            (name != QLatin1String("http") && name != QLatin1String("https"))) {
            return {Kind::kInvalid, {}};
        }
        return {Kind::kUrl, url.toString()};
    }
    const qsizetype at = typed.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString domain = typed.mid(at + 1);
        if (at == 0 || typed.indexOf(QLatin1Char('/')) >= 0 || !domain.contains(QLatin1Char('.')) ||
            !IsHostAndPort(domain) || domain.contains(QLatin1Char(':'))) {
            return {Kind::kInvalid, {}};
        }
        return {Kind::kEmail, QStringLiteral("https://%1/").arg(domain)};
    }
    const qsizetype slash = typed.indexOf(QLatin1Char('/'));
    const QString host = slash >= 0 ? typed.left(slash) : typed;
    if (!IsHostAndPort(host)) {
        return {Kind::kInvalid, {}};
    }
    const QUrl url(QStringLiteral("https://") + typed, QUrl::StrictMode);
    if (!url.isValid()) {
        return {Kind::kInvalid, {}};
    }
    return {Kind::kHost, url.toString()};
}
