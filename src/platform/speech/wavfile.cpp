/*
 * Serialises 16-bit mono samples into one buffer holding a 44-byte RIFF WAVE header and the sample
 * data, then writes it with a single fwrite. PutU16, PutU32 and PutTag append bytes in
 * little-endian order whatever the host's byte order.
 */
#include "platform/speech/wavfile.h"

#include <cstdio>

namespace {

void PutU16(std::vector<unsigned char>& out, uint32_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void PutU32(std::vector<unsigned char>& out, uint32_t value) {
    // The low half goes first, which keeps the 32-bit value little-endian.
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
    constexpr uint32_t kHeaderBytes = 44;
    // The RIFF size fields are 32 bits.
    if (sampleRate <= 0 || samples.size() > (0xFFFFFFFFu - kHeaderBytes) / 2) {
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> bytes;
    bytes.reserve(kHeaderBytes + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size counts everything after its own first 8 bytes: 100 samples give 36 + 200 =
    // 236.
    PutU32(bytes, kHeaderBytes - 8 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);  // size of the PCM format block
    PutU16(bytes, 1);   // PCM
    PutU16(bytes, 1);   // mono
    PutU32(bytes, static_cast<uint32_t>(sampleRate));
    // A rate of 22050 gives 44100 bytes per second (two bytes per mono frame).
    PutU32(bytes, static_cast<uint32_t>(sampleRate) * 2);  // bytes per second
    PutU16(bytes, 2);                                      // bytes per sample frame
    PutU16(bytes, 16);                                     // bits per sample
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    for (int16_t sample : samples) {
        // The cast keeps the two's-complement bits, so -1 is stored as 0xFFFF.
        PutU16(bytes, static_cast<uint16_t>(sample));
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even when the write fell short; a failed close can still lose buffered
    // data, so both results must be true.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
