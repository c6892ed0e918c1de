#pragma once
// The one seam under every file operation of ours that must survive a kill
// or a power cut: Horalina's tables and their commit journal, the lock file,
// the INI, the timetable, the report, the kept sets. In a run it is the
// system; a test puts in its place a recorder, which builds every state a
// power cut can leave, or a failer, which fails each operation in turn.
//
// The operations are the ones a power cut tells apart: data written is safe
// only once the file is flushed, and a create, rename, link or remove only
// once its folder is flushed, or, on Windows, once a rename written through
// has returned.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/files.h"

namespace tht {

class DurableFiles {
public:
    virtual ~DurableFiles() = default;

    // Each throws Error(FileError::Unwritable) naming the file (the target
    // of a rename or link) and the system's cause.

    // A new empty file at p, open for writing and reading; never an existing
    // file, never through a symbolic link. kNoFile, with nothing done, when
    // something is at p already (the caller picks another name).
    virtual NativeFile create(const fs::path& p) = 0;
    // All of bytes at offset of the file created at p.
    virtual void write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) = 0;
    // The file's content is on the disk when it returns.
    virtual void flush(NativeFile file, const fs::path& p) = 0;
    virtual void close(NativeFile file, const fs::path& p) = 0;
    // from takes the name to, replacing what was there in one step. With
    // writeThrough the rename is on the disk when it returns (Windows'
    // MOVEFILE_WRITE_THROUGH); elsewhere its folder's flush makes it so.
    virtual void rename(const fs::path& from, const fs::path& to, bool writeThrough) = 0;
    // A second name for existing; false, with nothing done, where the file
    // system has none (FAT, exFAT).
    virtual bool link(const fs::path& existing, const fs::path& second) = 0;
    // A file, or an empty folder. Removing what is not there is no error.
    virtual void remove(const fs::path& p) = 0;
    // A folder whose parent exists; one already there is no error.
    virtual void makeFolder(const fs::path& p) = 0;
    // The names created, renamed, linked or removed in folder are on the disk
    // when it returns. A folder that cannot be opened (one we may write but
    // not list) is left as it is: nothing more can be done for it.
    virtual void flushFolder(const fs::path& folder) = 0;
};

// durableFiles().remove(p), a failure ignored: for what is only ours to tidy
// away (a file set aside, an index of a table gone), where the run goes on.
void removeQuietly(const fs::path& p) noexcept;
// The same, telling whether p went: false when the removal failed.
bool tryRemove(const fs::path& p) noexcept;

// An empty file of ours at p, made unless something is there already. One
// that cannot be made tells of its folder, where no file of ours can be made
// either: throws Error(FileError::FolderUnwritable) naming it.
void createEmptyFile(const fs::path& p);

// durableFiles().makeFolder for p and each missing folder above it.
void makeFolders(const fs::path& p);

// durableFiles().remove for everything under p, then p itself.
void removeTree(const fs::path& p);

// The one the program's operations go through: the system's, or the one a
// test put in place.
DurableFiles& durableFiles();
// The system's own, which a test's recorder or failer passes operations on to.
DurableFiles& systemDurableFiles();

// Puts files in place of the system's while it lives (tests only).
class DurableFilesInPlace {
public:
    explicit DurableFilesInPlace(DurableFiles& files);
    ~DurableFilesInPlace();
    DurableFilesInPlace(const DurableFilesInPlace&) = delete;
    DurableFilesInPlace& operator=(const DurableFilesInPlace&) = delete;

private:
    DurableFiles* previous_;
};

}  // namespace tht
