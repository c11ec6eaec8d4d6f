#include "model/documentfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "model/alarmdoc.h"
#include "model/archivereader.h"
#include "model/archivewriter.h"

namespace {

DocumentFile::Result Failure(const std::string& what, const std::string& path,
                             const std::string& why) {
    return {false, "Unable to " + what + " \"" + path + "\": " + why + "."};
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string DocumentFile::ToBytes(const CAlarmDoc& doc, const CodePage& codePage) {
    ArchiveWriter ar(codePage);
    doc.Store(ar);
    return ar.TakeBytes();
}

DocumentFile::Result DocumentFile::FromBytes(std::string_view bytes, const CodePage& codePage,
                                             CAlarmDoc& doc, const std::string& name) {
    CAlarmDoc fresh(doc.clock());
    fresh.SetDefaultShowSeconds(doc.GetDefaultShowSeconds());
    ArchiveReader ar(bytes, codePage);
    if (!fresh.Load(ar)) {
        return Failure("read", name, "the file is damaged (" + ar.error() + ")");
    }
    doc.SwapContents(fresh);
    doc.SetModifiedFlag(false);
    doc.UpdateAllViews();
    return {};
}

DocumentFile::Result DocumentFile::Load(const std::string& path, const CodePage& codePage,
                                        CAlarmDoc& doc) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        return Failure("open", path, "it is not a file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Failure("open", path, std::strerror(errno));
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return Failure("read", path, "its size cannot be read");
    }
    in.seekg(0, std::ios::beg);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) {
        return Failure("read", path, std::strerror(errno));
    }
    return FromBytes(bytes, codePage, doc, path);
}

DocumentFile::Result DocumentFile::Save(const std::string& path, const CodePage& codePage,
                                        CAlarmDoc& doc) {
    Result r = WriteAtomically(path, ToBytes(doc, codePage));
    if (r.ok) {
        doc.SetModifiedFlag(false);
        doc.UpdateAllViews();
    }
    return r;
}

DocumentFile::Result DocumentFile::WriteAtomically(const std::string& path,
                                                   std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // Replace what a link points at, not the link.
    if (fs::is_symlink(target, ec)) {
        target = fs::canonical(target, ec);
        if (ec) {
            return Failure("save", path, ec.message());
        }
    }
    fs::path dir = target.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return Failure("save", path, std::strerror(errno));
    }
    const std::string tmp(name.data());

    struct stat st;
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return Failure("save", path, std::strerror(err));
    }
    return {};
}
