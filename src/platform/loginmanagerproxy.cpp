/*
 * Binds the proxy to logind's manager object on the given bus.
 */
#include "platform/loginmanagerproxy.h"

LoginManagerProxy::LoginManagerProxy(const QDBusConnection& bus, QObject* parent)
    : QDBusAbstractInterface(QString::fromLatin1(kService), QString::fromLatin1(kPath), kInterface,
                             bus, parent) {}
