// Prints the type the shared MIME database of this environment gives a file
// name, the way a file manager would look it up.
// Usage: zrv_mimetype_probe <file name>
#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zrv_mimetype_probe <file name>\n");
        return 64;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromLocal8Bit(argv[1]),
                                                           QMimeDatabase::MatchExtension);
    std::printf("%s\n", qPrintable(type.name()));
    return 0;
}
