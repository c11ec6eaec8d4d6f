/*
 * Starts a bus daemon in a folder and connects to it; Stop closes the connection before stopping
 * the daemon.
 */
#include "privatebus.h"

#include "testprocesses.h"

PrivateBus::~PrivateBus() {
    Stop();
}

bool PrivateBus::Start(const QString& dir) {
    Stop();
    m_address = StartPrivateBus(&m_daemon, dir);
    return !m_address.isEmpty() && m_connection.Open(m_address);
}

void PrivateBus::Stop() {
    m_connection.Close();
    StopProcess(&m_daemon);
    m_address.clear();
}
