#include "caldavserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

#include "testprocesses.h"

int FreeLocalPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool WaitForPort(int port, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (socket.waitForConnected(200)) {
            return true;
        }
        // Refused at once: give the server a moment before the next try.
        QTcpSocket().waitForConnected(50);
    }
    return false;
}

CalDavServer::~CalDavServer() {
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
    make.start(htpasswd, {QStringLiteral("-m"), QStringLiteral("-b"), QStringLiteral("-c"), users,
                          QString::fromLatin1(kUser), QString::fromUtf8(kPassword)});
    if (!make.waitForFinished(kTestWaitMs) || make.exitCode() != 0) {
        *why = QStringLiteral("htpasswd failed");
        return false;
    }
    const QString storage = m_dir.filePath(QStringLiteral("storage"));
    QDir().mkpath(storage);
    m_port = FreeLocalPort();
    const QString config = m_dir.filePath(QStringLiteral("config"));
    QFile file(config);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                              "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                              "htpasswd_encryption = md5\ndelay = 0\n"
                              "[rights]\ntype = owner_only\n"
                              "[storage]\nfilesystem_folder = %3\n"
                              "[logging]\nlevel = warning\n")
                   .arg(m_port)
                   .arg(users, storage)
                   .toUtf8());
    file.close();
    QStringList args{QStringLiteral("--config"), config};
    QString program = radicale;
    if (geteuid() == 0) {
        // It is not meant to run as root: as nobody, over a folder nobody
        // may use.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        QFile::setPermissions(storage, QFileDevice::ReadOther | QFileDevice::WriteOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadOwner |
                                           QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(users, QFileDevice::ReadOwner | QFileDevice::ReadOther);
        QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::ReadOther);
        args.prepend(radicale);
        args.prepend(QStringLiteral("--clear-groups"));
        args.prepend(QStringLiteral("--regid=65534"));
        args.prepend(QStringLiteral("--reuid=65534"));
        program = QStringLiteral("setpriv");
    }
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(program, args);
    if (!m_server.waitForStarted() || !WaitForPort(m_port, kTestWaitMs)) {
        *why = QStringLiteral("radicale did not start on port %1").arg(m_port);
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
    const int backend = FreeLocalPort();
    // It logs every request.
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(xandikos,
                   {QStringLiteral("-d"), m_dir.filePath(QStringLiteral("data")),
                    QStringLiteral("--defaults"), QStringLiteral("-l"), QStringLiteral("127.0.0.1"),
                    QStringLiteral("-p"), QString::number(backend)});
    if (!m_server.waitForStarted() || !WaitForPort(backend, kTestWaitMs)) {
        *why = QStringLiteral("xandikos did not start on port %1").arg(backend);
        return false;
    }
    m_port = FreeLocalPort();
    m_proxy.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(ZRV_SYNC_TEST_DIR "/basicauthproxy.py"), QString::number(m_port),
         QString::number(backend), QString::fromLatin1(kUser), QString::fromUtf8(kPassword)});
    QByteArray line;
    if (!m_proxy.waitForStarted() || !ReadProcessLine(m_proxy, &line) ||
        !line.startsWith("ready")) {
        *why = QStringLiteral("the Basic-auth proxy in front of xandikos did not start");
        return false;
    }
    return true;
}
