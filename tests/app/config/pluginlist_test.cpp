#include "app/pluginlist.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "testplugins.h"

namespace {

using PluginListTest = TestPluginsTest;

TEST_F(PluginListTest, StartsEmptyAndLoadingFindsNothingYet) {
    PluginList plugins;
    plugins.LoadPlugins();
    EXPECT_TRUE(plugins.Records().empty());
}

TEST_F(PluginListTest, KeepsRecordsInTheOrderTheyCame) {
    AddPlugin("zrvfirst.so");
    AddBrokenFile("zrvbroken.so");
    AddPlugin("zrvthird.so", "");
    const auto& records = m_plugins.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].m_strFile, "zrvfirst.so");
    EXPECT_EQ(records[0].m_strName, "Test Plugin");
    EXPECT_EQ(records[1].m_strFile, "zrvbroken.so");
    EXPECT_EQ(records[1].m_hModule, nullptr);
    EXPECT_EQ(records[2].m_strName, "");
}

TEST_F(PluginListTest, DescribesAndConfiguresOnlyTheLibraryOfTheRecord) {
    AddPlugin("zrva.so");
    AddPlugin("zrvb.so");
    const auto& records = m_plugins.Records();

    EXPECT_EQ(m_plugins.Description(records[1]), "Описание: zrvb.so");
    EXPECT_EQ(DescriptionCalls(0), 0);
    EXPECT_EQ(DescriptionCalls(1), 1);

    m_plugins.Configure(records[0]);
    m_plugins.Configure(records[0]);
    EXPECT_EQ(ConfigureCalls(0), 2);
    EXPECT_EQ(ConfigureCalls(1), 0);
}

TEST_F(PluginListTest, ARecordWithoutLibraryIsNeverCalled) {
    AddBrokenFile("zrvbroken.so");
    const CPluginRec& broken = m_plugins.Records()[0];
    EXPECT_EQ(m_plugins.Description(broken), "");
    m_plugins.Configure(broken);  // nothing to call, nothing to crash
}

TEST_F(PluginListTest, AMissingExportIsSkipped) {
    // A library of the system that has none of the plug-in exports.
    CPluginRec record;
    record.m_strFile = "libm.so.6";
    record.m_hModule = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(record.m_hModule, nullptr);
    m_plugins.Append(record);
    EXPECT_EQ(m_plugins.Description(m_plugins.Records()[0]), "");
    m_plugins.Configure(m_plugins.Records()[0]);
    EXPECT_EQ(dlerror(), nullptr);  // no message left behind
}

TEST_F(PluginListTest, UnloadingReleasesEveryLibraryAndEmptiesTheList) {
    AddPlugin("zrva.so");
    AddBrokenFile("zrvbroken.so");
    const std::string path = m_dir.filePath("zrva.so").toStdString();
    m_plugins.UnloadPlugins();
    EXPECT_TRUE(m_plugins.Records().empty());
    // Released: asking for it without loading finds nothing.
    void* again = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(again, nullptr);
    if (again != nullptr) {
        dlclose(again);
    }
}

}  // namespace
