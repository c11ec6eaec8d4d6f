#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

// The control of type T named `name` below `root`; a test failure, naming it,
// when there is none.
template <typename T>
T* Control(const QObject* root, const QString& name) {
    T* control = root->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

template <typename T>
T* Control(const QObject* root, const char* name) {
    return Control<T>(root, QString::fromLatin1(name));
}
