#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "strings/stringtable.h"

// Readable failure messages for texts and paths.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A fresh current directory with an empty Skins folder, filled from the
// fixtures of tests/data/config; the old directory and English come back
// afterwards.
class SkinsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        m_oldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_home.path()));
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("Skins")));
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
    }

    void TearDown() override {
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
        QDir::setCurrent(m_oldCurrent);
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
