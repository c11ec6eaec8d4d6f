#pragma once

#include <string>

#include <gtest/gtest.h>

#include "model/alarmdoc.h"
#include "model/datetime.h"
#include "model/dayinfo.h"
#include "skin/profile.h"

// Loads a skin from tests/data/view into `store` without ever writing it back.
inline void LoadSkin(CProfile& store, const std::string& name) {
    store.m_bSaveOnDestroy = false;
    store.m_bAddMissingOnRead = false;
    ASSERT_TRUE(store.Load(std::string(ZRV_TEST_DATA) + "/view/" + name)) << store.LastError();
}

// A day note as the day editor would store it.
inline CDayInfo MakeNote(const std::string& text, int repeat, const DateTime& date, int type,
                         int weekDay = 0, int interval = 1) {
    CDayInfo note(date);
    note.m_strText = text;
    note.m_nRepeat = repeat;
    note.m_nType = type;
    note.m_nWeekDay = weekDay;
    note.m_nInterval = interval;
    return note;
}
