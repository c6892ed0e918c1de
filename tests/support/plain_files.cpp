/*
 * Carries out each DurableFiles call with std::filesystem and std::fstream. create hands out
 * handles counting up from 100 and records their paths in open_. write and close look the handle
 * up there, so a handle is usable only from its create until its close.
 */
#include "support/plain_files.h"

#include <fstream>
#include <stdexcept>

namespace tht::test {

NativeFile PlainFiles::create(const fs::path& p) {
    // symlink_status does not follow links, so a dangling link at p still counts as existing and
    // create throws rather than opening through it.
    if (fs::exists(fs::symlink_status(p))) throw std::runtime_error(std::string("exists: ").append(p.generic_string()));
    std::ofstream out(p, std::ios::binary);
    if (!out) throw std::runtime_error(std::string("cannot create ").append(p.generic_string()));
    open_[next_] = p;
    return next_++;
}

const fs::path& PlainFiles::pathOf(NativeFile file, const fs::path& p) const {
    auto it = open_.find(file);
    if (it == open_.end()) throw std::runtime_error(std::string("not open: ").append(p.generic_string()));
    return it->second;
}

void PlainFiles::write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) {
    // Each write reopens the file by path. Opening with in|out keeps the bytes already there, and
    // seekp can then place this piece at its offset. The flush is where a failed write shows.
    std::fstream out(pathOf(file, p), std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ").append(p.generic_string()));
}

void PlainFiles::close(NativeFile file, const fs::path& p) {
    pathOf(file, p);
    open_.erase(file);
}

void PlainFiles::rename(const fs::path& from, const fs::path& to, bool) {
    if (!fs::exists(from)) throw std::runtime_error(std::string("no such file: ").append(from.generic_string()));
    if (fs::is_regular_file(to)) fs::remove(to);  // the standard's rename may not replace on Windows
    fs::rename(from, to);
}

bool PlainFiles::link(const fs::path& existing, const fs::path& second) {
    // Returns false without touching the disk; RecordingFiles logs that as declined.
    if (!links_) return false;
    fs::create_hard_link(existing, second);
    return true;
}

void PlainFiles::remove(const fs::path& p) { fs::remove(p); }

void PlainFiles::makeFolder(const fs::path& p) { fs::create_directory(p); }

}  // namespace tht::test
