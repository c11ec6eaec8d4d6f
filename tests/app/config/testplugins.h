#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include "app/pluginlist.h"

// Copies of the tests' own plug-in in a temporary plugins folder, loaded into
// records as the program loads them: each copy under another file name is a
// library of its own, with its own call counters.
class TestPluginsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override { m_plugins.StopPlugins(); }

    // Copies the plug-in to `file`, loads it and appends its record; the name
    // comes from its GetPluginName unless `name` is given.
    void AddPlugin(const std::string& file, const char* name = nullptr) {
        const QString path = m_dir.filePath(QString::fromStdString(file));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZRV_TEST_PLUGIN), path));
        CPluginRec record;
        record.m_strFile = file;
        record.m_hModule = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(record.m_hModule, nullptr) << dlerror();
        if (name != nullptr) {
            record.m_strName = name;
        } else {
            auto getName =
                reinterpret_cast<const char* (*)()>(dlsym(record.m_hModule, "GetPluginName"));
            ASSERT_NE(getName, nullptr);
            record.m_strName = getName();
        }
        m_plugins.Append(record);
    }

    // A matching file that is no library: its record has no handle.
    void AddBrokenFile(const std::string& file) {
        const QString path = m_dir.filePath(QString::fromStdString(file));
        QFile text(path);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a library\n");
        text.close();
        CPluginRec record;
        record.m_strFile = file;
        record.m_hModule = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_EQ(record.m_hModule, nullptr);
        dlerror();
        m_plugins.Append(record);
    }

    // The counter `name` of the record at `index`.
    int Counter(std::size_t index, const char* name) const {
        void* handle = m_plugins.Records().at(index).m_hModule;
        auto* counter = handle != nullptr ? static_cast<int*>(dlsym(handle, name)) : nullptr;
        return counter != nullptr ? *counter : -1;
    }
    int ConfigureCalls(std::size_t index) const {
        return Counter(index, "zrvtest_configure_calls");
    }
    int DescriptionCalls(std::size_t index) const {
        return Counter(index, "zrvtest_description_calls");
    }

    QTemporaryDir m_dir;
    PluginList m_plugins;
};
