/*
 * Starts a real CalDAV server as a child process on a free loopback port, using the object's
 * temporary folder. Start first writes the password file. For Radicale it then creates an htpasswd
 * user file and runs the server with a generated configuration, through setpriv when running as
 * root. For Xandikos it runs the server and then a Python Basic-auth proxy in front of it, each on
 * its own port. Each server or proxy launch goes through StartOnFreePort, which accepts a port
 * only once the started process itself owns a listening socket on it. m_port is the port Url
 * reports.
 */
#include "caldavserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>

#include <functional>

#include <unistd.h>

#include "testprocesses.h"

namespace {

// How often a server is started on a fresh port when the one chosen was taken
// in the meantime by another test's server.
constexpr int kPortTries = 5;

// Port 0 lets the kernel pick a free port. The probe closes when this function returns, so the
// port may be taken again before it is used, which is why callers retry.
int FreeLocalPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The inodes of the sockets listening on 127.0.0.1:`port`.
QSet<QByteArray> ListeningSockets(int port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    QSet<QByteArray> inodes;
    if (!table.open(QIODevice::ReadOnly)) {
        return inodes;
    }
    // "sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode"
    const QByteArray local =
        "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    // The first line is the column header and is skipped.
    table.readLine();
    while (!table.atEnd()) {
        const QList<QByteArray> f = table.readLine().simplified().split(' ');
        // After simplified() the fields are separated by single spaces. Field 1 is the local
        // address, field 3 the state and field 9 the inode; rows with too few fields fail the size
        // check.
        if (f.size() > 9 && f[1] == local && f[3] == "0A") {
            inodes.insert(f[9]);
        }
    }
    return inodes;
}

bool OwnsOneOf(qint64 pid, const QSet<QByteArray>& inodes) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // Socket links do not point at real files, so QDir::System is needed for the entries to be
    // listed.
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        // The link reads "socket:[INODE]"; not a path, so readlink itself.
        char target[64] = {};
        // One byte is kept free so target stays NUL-terminated. A failed readlink returns -1,
        // which gives an empty link.
        const ssize_t n =
            readlink(fds.filePath(fd).toLocal8Bit().constData(), target, sizeof target - 1);
        const QByteArray link(target, n > 0 ? int(n) : 0);
        // mid(8, size - 9) drops the eight-character prefix and the closing bracket:
        // socket:[12345] yields 12345.
        if (link.startsWith("socket:[") && inodes.contains(link.mid(8, link.size() - 9))) {
            return true;
        }
    }
    return false;
}

// Whether `process` comes to listen on the port. Something else listening
// there (a server of a test running beside this one that was given the same
// free port) would answer in its place, so only the process's own socket
// counts.
bool ListensItself(const QProcess& process, int port) {
    const QDeadlineTimer deadline(kTestWaitMs);
    // The wait ends at once if the process exits, and StartOnFreePort then tries another port.
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        const QSet<QByteArray> inodes = ListeningSockets(port);
        if (!inodes.isEmpty() && OwnsOneOf(process.processId(), inodes)) {
            return true;
        }
        // RunUntil with a condition that never holds works as a 50 ms pause that still processes
        // events.
        RunUntil([] { return false; }, 50);
    }
    return false;
}

// Starts a server with `start(port)` on a free port until it listens there
// itself; its port, or 0.
int StartOnFreePort(QProcess* process, const std::function<void(int)>& start) {
    // Each try picks a new port. A process that does not start at all ends the search, since
    // another port would not help.
    for (int i = 0; i < kPortTries; ++i) {
        const int port = FreeLocalPort();
        start(port);
        if (!process->waitForStarted()) {
            return 0;
        }
        if (ListensItself(*process, port)) {
            return port;
        }
        // The listening check failed, so the process is killed before the next try reuses the same
        // QProcess.
        StopProcess(process);
    }
    return 0;
}

}  // namespace

CalDavServer::~CalDavServer() {
    // StopProcess does nothing to a QProcess that was never started, so the proxy can be stopped
    // even for a Radicale server.
    StopProcess(&m_proxy);
    StopProcess(&m_server);
}

const char* CalDavServer::Name(Kind kind) {
    return kind == Kind::Radicale ? "Radicale" : "Xandikos";
}

QString CalDavServer::Url() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QString CalDavServer::PasswordFile() const {
    return m_dir.filePath(QStringLiteral("password"));
}

std::unique_ptr<CalDavServer> CalDavServer::Start(Kind kind, QString* why) {
    EnsureTestApplication();
    // The constructor is private, so make_unique cannot reach it and new is used here.
    std::unique_ptr<CalDavServer> server(new CalDavServer);
    QFile password(server->PasswordFile());
    if (!password.open(QIODevice::WriteOnly)) {
        *why = QStringLiteral("cannot write the password file");
        return nullptr;
    }
    password.write(QByteArray(kPassword) + '\n');
    password.close();
    const bool started =
        kind == Kind::Radicale ? server->StartRadicale(why) : server->StartXandikos(why);
    return started ? std::move(server) : nullptr;
}

bool CalDavServer::StartRadicale(QString* why) {
    const QString radicale = QStandardPaths::findExecutable(QStringLiteral("radicale"));
    const QString htpasswd = QStandardPaths::findExecutable(QStringLiteral("htpasswd"));
    if (radicale.isEmpty() || htpasswd.isEmpty()) {
        *why = QStringLiteral("radicale or htpasswd (apache2-utils) is not installed");
        return false;
    }
    const QString users = m_dir.filePath(QStringLiteral("users"));
    QProcess make;
    make.setStandardOutputFile(QProcess::nullDevice());
    make.setStandardErrorFile(QProcess::nullDevice());
    // -c creates the users file anew, -b takes the password from the command line, and -m stores
    // it MD5-hashed, which matches htpasswd_encryption = md5 in the configuration.
    make.start(htpasswd, {QStringLiteral("-m"), QStringLiteral("-b"), QStringLiteral("-c"), users,
                          QString::fromLatin1(kUser), QString::fromUtf8(kPassword)});
    if (!make.waitForFinished(kTestWaitMs) || make.exitCode() != 0) {
        *why = QStringLiteral("htpasswd failed");
        return false;
    }
    const QString storage = m_dir.filePath(QStringLiteral("storage"));
    QDir().mkpath(storage);
    const QString config = m_dir.filePath(QStringLiteral("config"));
    // Under root the server runs as another user, so the folder, the storage and the users file
    // are opened to others first.
    const bool asNobody = geteuid() == 0;
    if (asNobody) {
        // It is not meant to run as root: as nobody, over a folder nobody
        // may use.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        // Storage is writable by others because the server writes calendar data there as the other
        // user.
        QFile::setPermissions(storage, QFileDevice::ReadOther | QFileDevice::WriteOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadOwner |
                                           QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(users, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    }
    // The server's standard error is passed on to the test's, while its standard output stays with
    // the QProcess.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_port = StartOnFreePort(&m_server, [&](int port) {
        // The configuration names the port, so it is rewritten on every try.
        QFile file(config);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                  "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                                  "htpasswd_encryption = md5\ndelay = 0\n"
                                  "[rights]\ntype = owner_only\n"
                                  "[storage]\nfilesystem_folder = %3\n"
                                  "[logging]\nlevel = warning\n")
                       .arg(port)
                       .arg(users, storage)
                       .toUtf8());
        file.close();
        QStringList args{QStringLiteral("--config"), config};
        if (asNobody) {
            // The configuration must stay readable by the user that setpriv switches to.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ReadOther);
            m_server.start(
                QStringLiteral("setpriv"),
                QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), radicale} +
                    args);
        } else {
            m_server.start(radicale, args);
        }
    });
    if (m_port == 0) {
        *why = QStringLiteral("radicale did not start listening");
        return false;
    }
    return true;
}

bool CalDavServer::StartXandikos(QString* why) {
    const QString xandikos = QStandardPaths::findExecutable(QStringLiteral("xandikos"));
    if (xandikos.isEmpty()) {
        *why = QStringLiteral("xandikos is not installed");
        return false;
    }
    // It logs every request.
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(QProcess::nullDevice());
    // backend is the server's own port and is given only to the proxy; m_port, and so Url, name
    // the proxy.
    const int backend = StartOnFreePort(&m_server, [&](int port) {
        m_server.start(xandikos,
                       {QStringLiteral("-d"), m_dir.filePath(QStringLiteral("data")),
                        QStringLiteral("--defaults"), QStringLiteral("-l"),
                        QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port)});
    });
    if (backend == 0) {
        *why = QStringLiteral("xandikos did not start listening");
        return false;
    }
    // The proxy gets its own port, the backend port and the login, and checks Basic auth before
    // forwarding.
    m_port = StartOnFreePort(&m_proxy, [&](int port) {
        m_proxy.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(ZRV_SYNC_TEST_DIR "/basicauthproxy.py"), QString::number(port),
             QString::number(backend), QString::fromLatin1(kUser), QString::fromUtf8(kPassword)});
    });
    if (m_port == 0) {
        *why = QStringLiteral("the Basic-auth proxy in front of xandikos did not start");
        return false;
    }
    return true;
}
