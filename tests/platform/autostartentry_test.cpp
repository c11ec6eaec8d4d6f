/*
 * Tests AutostartEntry, which builds a desktop autostart file's Exec value and then writes,
 * detects and removes that file. The fixture points HOME and the XDG config variables into a
 * temporary folder through EnvGuard, so every path the entry works on lies inside it. SplitExec
 * and ReadEntry read the results independently, the way a desktop would, so the tests check that
 * arguments round-trip and not only the exact text. kExecCases feeds both the ExecValue test and
 * the external validator test.
 */
#include "platform/autostartentry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace {

// Sets an environment variable for the life of the object; unset for a null
// value.
class EnvGuard {
public:
    // Records whether the variable was set, and its old value, before changing it, so the
    // destructor can put the environment back.
    EnvGuard(const char* name, const QString& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value.toLocal8Bit());
        }
    }
    ~EnvGuard() {
        // m_had tells an unset variable from one set to an empty value, which qgetenv alone
        // returns the same way.
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }
    // Copying is disabled so the variable is restored only once.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// The Exec value read back the way a desktop reads it: the string escapes
// first, then the quoting, then "%%". Empty when the value is malformed.
std::optional<QStringList> SplitExec(const QString& value) {
    QString line;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            line += value[i];
            continue;
        }
        if (++i == value.size()) {
            return std::nullopt;
        }
        const QChar c = value[i];
        line += c == u's'   ? QChar(u' ')
                : c == u'n' ? QChar(u'\n')
                : c == u't' ? QChar(u'\t')
                : c == u'r' ? QChar(u'\r')
                            : c;
    }
    // These characters may appear only inside double quotes; meeting one outside them makes the
    // value malformed.
    static const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u' ') {
            if (inWord) {
                words.append(word);
                word.clear();
                inWord = false;
            }
        } else if (c == u'"') {
            if (inWord) {
                return std::nullopt;  // quotes enclose a whole argument
            }
            // Setting inWord before the loop means a quoted empty "" still yields an empty
            // argument.
            inWord = true;
            for (++i;; ++i) {
                if (i == line.size()) {
                    return std::nullopt;
                }
                if (line[i] == u'"') {
                    break;
                }
                if (line[i] == u'\\') {
                    if (++i == line.size() || !QStringLiteral("\"`$\\").contains(line[i])) {
                        return std::nullopt;
                    }
                }
                word += line[i];
            }
            // A closing quote must be followed by a space or the end of the line.
            if (i + 1 < line.size() && line[i + 1] != u' ') {
                return std::nullopt;
            }
        } else if (reserved.contains(c)) {
            return std::nullopt;  // must have been quoted
        } else {
            inWord = true;
            word += c;
        }
    }
    if (inWord) {
        words.append(word);
    }
    // The third pass turns %% into %. Any other % begins a field code, which these values must not
    // contain, so /h/100%% reads back as /h/100%.
    for (QString& w : words) {
        QString plain;
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i] == u'%') {
                if (++i == w.size() || w[i] != u'%') {
                    return std::nullopt;  // a field code
                }
            }
            plain += w[i];
        }
        w = plain;
    }
    return words;
}

// The keys of the [Desktop Entry] group.
QMap<QString, QString> ReadEntry(const QString& path) {
    // Returns an empty map when the file cannot be opened, so a missing file has no keys.
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return keys;
    }
    bool inGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(u'[')) {
            // Any group header switches groups, so only lines under [Desktop Entry] are collected.
            inGroup = line == QStringLiteral("[Desktop Entry]");
        } else if (inGroup && line.contains(u'=')) {
            // Splits at the first '=' and keeps both sides as written, including any spaces around
            // it.
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        }
    }
    return keys;
}

void WriteFile(const QString& path, const QByteArray& text) {
    // Creates the missing parent folders first; a failed ASSERT here ends only this helper.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

struct ExecCase {
    const char* program;
    QStringList arguments;
    const char* exec;  // as written in the file
};

// In these expected values, an argument with a space, quote, backslash, $, backtick, newline,
// non-ASCII letter, or nothing at all is double-quoted. A % is doubled. A single backslash becomes
// four: quoting doubles it and the string escaping doubles it again. A newline in an argument is
// written as \n inside the quotes.
const ExecCase kExecCases[] = {
    {"/usr/bin/zorvane", {}, "/usr/bin/zorvane"},
    {"/usr/bin/zorvane", {"--home", "/home/u/zrv"}, "/usr/bin/zorvane --home /home/u/zrv"},
    {"/opt/my apps/zorvane", {"--home", "/tmp/a b"}, R"("/opt/my apps/zorvane" --home "/tmp/a b")"},
    {"/usr/bin/zorvane",
     {"--home", R"(/h/say "hi")"},
     R"(/usr/bin/zorvane --home "/h/say \\"hi\\"")"},
    {"/usr/bin/zorvane", {"--home", "/h/it's"}, R"(/usr/bin/zorvane --home "/h/it's")"},
    {"/usr/bin/zorvane", {"--home", "/h/100%"}, "/usr/bin/zorvane --home /h/100%%"},
    {"/usr/bin/zorvane", {"--home", R"(/h/a\b)"}, R"(/usr/bin/zorvane --home "/h/a\\\\b")"},
    {"/usr/bin/zorvane", {"--home", "/h/$x `y`"}, R"(/usr/bin/zorvane --home "/h/\\$x \\`y\\`")"},
    {"/usr/bin/zorvane", {"--home", ""}, R"(/usr/bin/zorvane --home "")"},
    {"/usr/bin/zorvane", {"--home", "/h/a\nb"}, R"(/usr/bin/zorvane --home "/h/a\nb")"},
    {"/usr/bin/zorvane", {"--home", "/h/Папка ü"}, "/usr/bin/zorvane --home \"/h/Папка ü\""},
};

TEST(AutostartExec, QuotesAndEscapesEachArgument) {
    for (const ExecCase& c : kExecCases) {
        // Each value must match the expected text exactly and also split back into the program
        // followed by its arguments.
        const QString value = AutostartEntry::ExecValue(QString::fromUtf8(c.program), c.arguments);
        EXPECT_EQ(value, QString::fromUtf8(c.exec)) << c.exec;
        // A desktop reads back exactly what was given.
        const auto words = SplitExec(value);
        ASSERT_TRUE(words.has_value()) << c.exec;
        EXPECT_EQ(*words, QStringList{QString::fromUtf8(c.program)} + c.arguments) << c.exec;
    }
}

class AutostartEntryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const QString& sub) const { return m_dir.filePath(sub); }
    QString UserEntry() const { return Path("config/autostart/zorvane.desktop"); }
    QString SystemEntry() const { return Path("sys2/autostart/zorvane.desktop"); }

    QTemporaryDir m_dir;
    // These members depend on m_dir being declared first, since their initializers use its paths.
    // The entry is made only after the environment points into the temporary folder.
    EnvGuard m_home{"HOME", m_dir.filePath("home")};
    EnvGuard m_configHome{"XDG_CONFIG_HOME", m_dir.filePath("config")};
    // Two system folders are listed, and SystemEntry uses the second, so lookups must search past
    // the first.
    EnvGuard m_configDirs{"XDG_CONFIG_DIRS", m_dir.filePath("sys1") + ':' + m_dir.filePath("sys2")};
    // Both the space in the program path and the quotes and $1 in the argument must survive the
    // escaping.
    AutostartEntry m_entry{QStringLiteral("/opt/my apps/zorvane"),
                           {QStringLiteral("--home"), QStringLiteral("/h/\"zrv\" $1")}};
};

TEST_F(AutostartEntryTest, CreateWritesAStartableEntryAndRemoveTakesItAway) {
    EXPECT_FALSE(m_entry.Exists());
    // The user's entry lives under XDG_CONFIG_HOME/autostart.
    EXPECT_EQ(AutostartEntry::FilePath(), UserEntry());

    QString error;
    ASSERT_TRUE(m_entry.Create(&error)) << error.toStdString();
    EXPECT_TRUE(m_entry.Exists());
    const auto keys = ReadEntry(UserEntry());
    EXPECT_EQ(keys.value("Type"), "Application");
    EXPECT_EQ(keys.value("Name"), "Zorvane");
    EXPECT_EQ(keys.value("Icon"), "zorvane");
    EXPECT_EQ(keys.value("X-GNOME-Autostart-enabled"), "true");
    EXPECT_FALSE(keys.value("Comment").isEmpty());
    // A freshly written entry carries no Hidden key, since Hidden would hide it from the desktop.
    EXPECT_FALSE(keys.contains("Hidden"));
    const auto words = SplitExec(keys.value("Exec"));
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(*words, (QStringList{"/opt/my apps/zorvane", "--home", "/h/\"zrv\" $1"}));

    // Written again with other arguments: one entry, the new one, and no
    // temporary file left beside it.
    AutostartEntry other(QStringLiteral("/usr/bin/zorvane"), {});
    // Creating again overwrites the entry in place.
    ASSERT_TRUE(other.Create(&error));
    EXPECT_EQ(ReadEntry(UserEntry()).value("Exec"), "/usr/bin/zorvane");
    // QDir::Hidden also lists dot files, so a leftover temporary file would show up here.
    EXPECT_EQ(QDir(Path("config/autostart")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"zorvane.desktop"});

    ASSERT_TRUE(m_entry.Remove(&error));
    EXPECT_FALSE(QFile::exists(UserEntry()));
    EXPECT_FALSE(m_entry.Exists());
    // Remove succeeds when no file is present.
    EXPECT_TRUE(m_entry.Remove(&error));  // nothing left to remove is no error
}

TEST_F(AutostartEntryTest, AnEntryTheDesktopIgnoresDoesNotCount) {
    struct Case {
        const char* text;
        bool exists;
    } const cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=zorvane\n", true},
        {"[Desktop Entry]\nType=Application\nExec=zorvane\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\nExec=zorvane\n", false},
        {"[Desktop Entry]\nExec=zorvane\nHidden=false\n", true},
        {"[Desktop Entry]\nExec=zorvane\nX-GNOME-Autostart-enabled=false\n", false},
        // Keys of other groups are not the entry's.
        {"[Desktop Entry]\nExec=zorvane\n[Desktop Action quit]\nHidden=true\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case overwrites the same user entry before Exists reads it.
        WriteFile(UserEntry(), c.text);
        EXPECT_EQ(m_entry.Exists(), c.exists);
    }
}

TEST_F(AutostartEntryTest, TheSystemsEntryCountsUntilTheUsersMasksIt) {
    // An entry in the second system folder counts as existing, even with no user entry.
    WriteFile(SystemEntry(), "[Desktop Entry]\nType=Application\nExec=zorvane\n");
    EXPECT_TRUE(m_entry.Exists());

    QString error;
    // With only a system entry present, Remove leaves it and writes a user entry with Hidden=true
    // that masks it.
    ASSERT_TRUE(m_entry.Remove(&error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(SystemEntry()));  // not ours to delete
    EXPECT_EQ(ReadEntry(UserEntry()).value("Hidden"), "true");
    EXPECT_FALSE(m_entry.Exists());

    // Create replaces the mask with a real entry, so the entry counts again.
    ASSERT_TRUE(m_entry.Create(&error));
    EXPECT_TRUE(m_entry.Exists());

    // A system entry that hides itself needs no mask.
    ASSERT_TRUE(QFile::remove(UserEntry()));
    // When the system entry already hides itself, Exists is false and Remove writes no mask.
    WriteFile(SystemEntry(), "[Desktop Entry]\nExec=zorvane\nHidden=true\n");
    EXPECT_FALSE(m_entry.Exists());
    ASSERT_TRUE(m_entry.Remove(&error));
    EXPECT_FALSE(QFile::exists(UserEntry()));
}

TEST_F(AutostartEntryTest, TheUsersFolderFollowsTheEnvironment) {
    {
        EnvGuard unset("XDG_CONFIG_HOME", QString());
        // An unset XDG_CONFIG_HOME falls back to HOME/.config.
        EXPECT_EQ(AutostartEntry::FilePath(), Path("home/.config/autostart/zorvane.desktop"));
    }
    {
        EnvGuard relative("XDG_CONFIG_HOME", QStringLiteral("relative/config"));
        // A relative XDG_CONFIG_HOME is ignored in the same way, and Create writes under
        // HOME/.config.
        EXPECT_EQ(AutostartEntry::FilePath(), Path("home/.config/autostart/zorvane.desktop"));
        QString error;
        ASSERT_TRUE(m_entry.Create(&error));
        EXPECT_TRUE(QFile::exists(Path("home/.config/autostart/zorvane.desktop")));
    }
    // The guard has restored XDG_CONFIG_HOME, so Exists looks in config/autostart, where nothing
    // was written.
    EXPECT_FALSE(m_entry.Exists());  // the entry above is not in this folder
}

TEST_F(AutostartEntryTest, AFolderThatCannotBeMadeIsReported) {
    // A file where the autostart folder should be.
    WriteFile(Path("config/autostart"), "in the way");
    QString error;
    EXPECT_FALSE(m_entry.Create(&error));
    // The error must name the folder that could not be made.
    EXPECT_TRUE(error.contains(Path("config/autostart"))) << error.toStdString();
    EXPECT_FALSE(m_entry.Exists());
}

TEST_F(AutostartEntryTest, TheDesktopFileValidatorAcceptsTheEntry) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    // The external desktop-file-validate tool is optional, so the test is skipped when it is not
    // found.
    if (validator.isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    for (const ExecCase& c : kExecCases) {
        SCOPED_TRACE(c.exec);
        AutostartEntry entry(QString::fromUtf8(c.program), c.arguments);
        QString error;
        // Each case overwrites the same user entry before the validator reads it.
        ASSERT_TRUE(entry.Create(&error));
        QProcess process;
        // Merged channels let the validator's complaints show in the failure message; it is given
        // at most 10 seconds.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(validator, {UserEntry()});
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    }
}

}  // namespace
