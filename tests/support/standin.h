#pragma once

// The frame of a stand-in D-Bus service: a small program that owns a service
// name on the bus given on its command line, answers calls on one object, and
// tells the test what it received, one line each on standard output.
//
//   PROGRAM ADDRESS [--refuse | --silent]
//
// --refuse answers every call with an error; --silent never answers.
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>

#include <functional>
#include <memory>

enum class StandInMode { Answer, Refuse, Silent };

// One line on standard output, flushed at once so the test sees it.
void PrintStandInLine(const QByteArray& line);

// What the mode makes of a call the stand-in knows: true when it is to be
// answered; otherwise it has been refused with the error given (--refuse) or
// left without an answer (--silent).
bool AnswerInMode(StandInMode mode, const QDBusMessage& message, const QDBusConnection& connection,
                  const QString& errorName, const QString& errorMessage);

// Connects, registers the object made for the mode at `path`, owns `service`,
// prints "ready" and runs until killed. Returns the exit code.
int RunStandIn(int argc, char** argv, const QString& path, const QString& service,
               const std::function<std::unique_ptr<QDBusVirtualObject>(StandInMode)>& make);
