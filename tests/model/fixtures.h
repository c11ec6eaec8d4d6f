/*
 * Test helper that returns a file's bytes from the ZRV_TEST_DATA folder; a file that cannot be
 * opened gives an empty string.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Bytes of a file under tests/data.
inline std::string ReadFixture(const std::string& relative) {
    std::ifstream in(std::filesystem::path(ZRV_TEST_DATA) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
