#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 16-bit mono PCM samples as a RIFF WAVE file. False when the file
// cannot be written completely.
bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);
