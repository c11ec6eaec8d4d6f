/*
 * Loads and saves whole documents. Save serialises through ArchiveWriter and writes the bytes
 * atomically. Load reads the whole file into memory and hands it to FromBytes, which parses into a
 * scratch document and swaps it in only when parsing succeeds. After a load or a successful save
 * the document is marked unmodified and its views are updated. Failures come back as a Result
 * whose message names the file.
 */
#include "model/documentfile.h"
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "model/alarmdoc.h"
#include "model/archivereader.h"
#include "model/archivewriter.h"
#include "model/atomicfile.h"

namespace {

DocumentFile::Result Failure(const std::string& what, const std::string& path,
                             const std::string& why) {
    return {false, "Unable to " + what + " \"" + path + "\": " + why + "."};
}

}  // namespace

std::string DocumentFile::ToBytes(const CAlarmDoc& doc, const CodePage& codePage) {
    ArchiveWriter ar(codePage);
    doc.Store(ar);
    return ar.TakeBytes();
}

DocumentFile::Result DocumentFile::FromBytes(std::string_view bytes, const CodePage& codePage,
                                             CAlarmDoc& doc, const std::string& name) {
    // The scratch document shares the clock and the show-seconds setting, which the file does not
    // replace.
    CAlarmDoc fresh(doc.clock());
    fresh.SetDefaultShowSeconds(doc.GetDefaultShowSeconds());
    ArchiveReader ar(bytes, codePage);
    if (!fresh.Load(ar)) {
        return Failure("read", name, "the file is damaged (" + ar.error() + ")");
    }
    // Swapping only after Load succeeds leaves the open document untouched on a damaged file.
    doc.SwapContents(fresh);
    // Skins always reflect their folders on disk, never the file.
    doc.ReloadSkins();
    doc.SetModifiedFlag(false);
    doc.UpdateAllViews();
    return {};
}

DocumentFile::Result DocumentFile::Load(const std::string& path, const CodePage& codePage,
                                        CAlarmDoc& doc) {
    std::error_code ec;
    // The error_code overloads report failures instead of throwing. A directory is refused here
    // with a clearer message than the stream would give.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        return Failure("open", path, "it is not a file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Failure("open", path, std::strerror(errno));
    }
    // Seeking to the end gives the file size, so the buffer is sized once.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return Failure("read", path, "its size cannot be read");
    }
    in.seekg(0, std::ios::beg);
    // An empty file gives an empty buffer, and FromBytes decides whether that parses.
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) {
        return Failure("read", path, std::strerror(errno));
    }
    return FromBytes(bytes, codePage, doc, path);
}

DocumentFile::Result DocumentFile::Save(const std::string& path, const CodePage& codePage,
                                        CAlarmDoc& doc) {
    // The bytes are fully built before the file is touched, so a failed save leaves the old file.
    Result r = WriteAtomically(path, ToBytes(doc, codePage));
    if (r.ok) {
        doc.SetModifiedFlag(false);
        doc.UpdateAllViews();
    }
    return r;
}

DocumentFile::Result DocumentFile::WriteAtomically(const std::string& path,
                                                   std::string_view bytes) {
    std::string why;
    if (!WriteFileAtomically(path, bytes, &why)) {
        return Failure("save", path, why);
    }
    return {};
}
