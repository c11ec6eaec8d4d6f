#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "skin/profile.h"
#include "strings/stringtable.h"

// Readable failure messages for texts and paths.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A fresh current directory with an empty Skins folder, filled from the
// fixtures of tests/data/config; it is the program folder too, as in the
// program, so the default skin is its "skin.xml" (none until a test puts one
// there). The old directory, program folder and English come back afterwards.
class SkinsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        m_oldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_home.path()));
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("Skins")));
        CProfile::SetProgramPath(
            QDir(m_home.path()).filePath(QStringLiteral("zorvane")).toStdString());
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
    }

    void TearDown() override {
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
        CProfile::SetProgramPath(std::string());
        QDir::setCurrent(m_oldCurrent);
    }

    // Makes `file` the program's own default skin.
    static void SetDefaultSkin(const QString& file) {
        QFile::remove(QStringLiteral("skin.xml"));
        ASSERT_TRUE(QFile::copy(file, QStringLiteral("skin.xml"))) << file.toStdString();
    }

    // Copies fixture `fixture` into the Skins folder as `name`.
    static void AddSkin(const QString& fixture, const QString& name) {
        ASSERT_TRUE(QFile::copy(Fixture(fixture), QStringLiteral("Skins/") + name))
            << name.toStdString();
    }
    static void AddSkin(const QString& fixture) { AddSkin(fixture, fixture); }

    static QString Fixture(const QString& name) {
        return QStringLiteral(ZRV_TEST_DATA "/config/") + name;
    }

    // The full path of a file of the Skins folder.
    static QString SkinPath(const QString& name) {
        return QDir::current().absoluteFilePath(QStringLiteral("Skins/") + name);
    }

private:
    QTemporaryDir m_home;
    QString m_oldCurrent;
};
