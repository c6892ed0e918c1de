// File services that are no system call: path text, the case-insensitive
// lookup over a folder's entries, whole-file reads through InputFile.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/casefold.h"
#include "platform/error.h"
#include "platform/files.h"
#include "charset/unicode.h"

namespace tht {

// Copies up to n bytes from the current position and moves past them; once every byte is consumed
// it returns 0, which ends a caller's read loop.
std::size_t MemorySource::read(char* buf, std::size_t n) {
    const std::size_t k = std::min(n, bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, k);
    pos_ += k;
    return k;
}

// Copies the UTF-8 bytes unchanged, so a name with "é" yields those two bytes in the returned
// string.
std::string displayPath(const fs::path& p) {
    const std::u8string text = p.u8string();
    return std::string(text.begin(), text.end());
}

fs::path pathFromUtf8(std::string_view text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::vector<fs::path> findCaseVariants(const fs::path& folder, std::string_view name) {
    std::vector<fs::path> found;
    // Folded once here; each candidate entry is folded before the comparison.
    const std::u32string wanted = foldCase(fromUtf8(name));
    for (const fs::path& path : folderEntries(folder)) {
        const std::string entry = displayPath(path.filename());
        // An entry is folded only when its byte length equals name's or its code point count
        // equals the folded name's; any other is skipped.
        if (entry.size() == name.size() || fromUtf8(entry).size() == wanted.size())
            if (foldCase(fromUtf8(entry)) == wanted) found.push_back(path);
    }
    // Sorting makes the result, and findEntry's pick of the first, independent of the order the
    // system lists entries in.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> findEntry(const fs::path& folder, std::string_view name) {
    fs::path exact = folder / pathFromUtf8(name);
    // The exact name wins: with "A.txt" and "a.txt" both present, asking for "a.txt" gives that
    // one although "A.txt" sorts first.
    if (entryPresent(exact)) return exact;
    std::vector<fs::path> variants = findCaseVariants(folder, name);
    if (variants.empty()) return std::nullopt;
    return variants.front();
}

fs::path resolveEntry(const fs::path& folder, std::string_view name) {
    if (auto found = findEntry(folder, name)) return *found;
    return folder / pathFromUtf8(name);
}

std::string readFileBytes(const fs::path& p) {
    InputFile in(p);
    std::string bytes;
    try {
        bytes.resize(static_cast<std::size_t>(in.size()));
    } catch (const std::exception&) {  // bad_alloc, or more than a string can hold
        throw Error(FileError::Unreadable, {.file = in.name(), .cause = describeSystemError(ENOMEM)});
    }
    std::size_t done = 0;
    // Each read fills from where the last one ended; a read of 0 ends the loop before the buffer
    // is full.
    for (std::size_t n; done < bytes.size() && (n = in.read(bytes.data() + done, bytes.size() - done)) > 0;) done += n;
    bytes.resize(done);  // the file shrank under us: what is there
    return bytes;
}

ByteBuffer readFileBuffer(const fs::path& p) {
    InputFile in(p);
    ByteBuffer bytes;
    const auto size = static_cast<std::size_t>(in.size());
    try {
        bytes.reserve(size);
    } catch (const std::exception&) {  // bad_alloc, or more than memory can hold
        throw Error(FileError::Unreadable, {.file = in.name(), .cause = describeSystemError(ENOMEM)});
    }
    char* data = bytes.grow(size);
    std::size_t done = 0;
    for (std::size_t n; done < size && (n = in.read(data + done, size - done)) > 0;) done += n;
    bytes.resize(done);  // the file shrank under us: what is there
    return bytes;
}

void requireListableFolder(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator listing(folder, ec);
    if (!ec) return;
    // Permission denied is given as EACCES so the catalogue's permission text applies; any other
    // failure passes its own code.
    const int cause = ec == std::errc::permission_denied ? EACCES : ec.value();
    throw Error(FileError::FolderUnreadable, {.file = displayPath(folder), .cause = describeSystemError(cause)});
}

}  // namespace tht
