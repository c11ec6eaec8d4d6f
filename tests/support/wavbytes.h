#pragma once

// The bytes of PCM WAV files, for tests that write their own sounds.
#include <QByteArray>
#include <QtEndian>

inline QByteArray Le16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray Le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A RIFF chunk: its id, its size, and its body padded to an even length.
inline QByteArray RiffChunk(const QByteArray& id, QByteArray body) {
    const quint32 size = body.size();
    if (body.size() % 2) {
        body.append('\0');
    }
    return id + Le32(size) + body;
}

// A mono PCM WAV file: `samples` of `bits` bits each at `rate` per second,
// with the chunks in `extra` between the format and the data.
inline QByteArray MonoPcmWav(quint32 rate, quint16 bits, const QByteArray& samples,
                             const QByteArray& extra = QByteArray()) {
    const quint16 bytesPerSample = bits / 8;
    const QByteArray format = Le16(1) + Le16(1) + Le32(rate) + Le32(rate * bytesPerSample) +
                              Le16(bytesPerSample) + Le16(bits);
    const QByteArray body = "WAVE" + RiffChunk("fmt ", format) + extra + RiffChunk("data", samples);
    return "RIFF" + Le32(body.size()) + body;
}
