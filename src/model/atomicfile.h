#pragma once

#include <string>
#include <string_view>

// Writes a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so a crash or a full disk leaves either the old file or the new one,
// never a part. A link is followed and the file it names replaced; an existing
// file keeps its permissions. On failure `error` says why and nothing is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);
