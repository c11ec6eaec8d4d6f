#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "namedcontrol.h"
#include "strings/stringtable.h"

// A configuration page made afresh for each test, with the interface in
// English before and after it, and its controls found by name. `Base` is the
// fixture the test builds on as well (the tests' plug-ins, ...).
template <typename Page, typename Base = ::testing::Test>
class PageTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
    }
    void TearDown() override {
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
        Base::TearDown();
    }

    template <typename T>
    T* Find(const QString& name) const {
        return Control<T>(&m_page, name);
    }
    template <typename T>
    T* Find(const char* name) const {
        return Control<T>(&m_page, name);
    }

    Page m_page;
};
