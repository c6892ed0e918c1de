/*
 * Wraps the system's durable files and makes one chosen operation fail with a chosen fault. Every
 * operation passes through due, which counts them across all kinds; the one whose count equals
 * index_ fails only if fault_ is among faultsOf its kind, and none fails through due after the
 * first failure. A failure records the first kind and path, appends each failing path to
 * allFailed_, and throws an Unwritable error whose cause is the system's text for the fault's
 * code. A disk-full write also makes every later write fail.
 */
#include "support/failing_files.h"

#include <algorithm>
#include <cerrno>

#include "platform/error.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win/regular_file.h"
#else
#include "platform/posix/regular_file.h"
#endif

namespace tht::test {

namespace fs = std::filesystem;

namespace {

DurableFiles& sys() { return systemDurableFiles(); }

// The system's own code for each fault, so the cause reads as a user would see it.
#ifdef _WIN32
using Code = DWORD;
constexpr Code kDiskFull = ERROR_DISK_FULL, kDiskFails = ERROR_WRITE_FAULT, kHeld = ERROR_SHARING_VIOLATION,
               kDenied = ERROR_ACCESS_DENIED;
#else
using Code = int;
constexpr Code kDiskFull = ENOSPC, kDiskFails = EIO, kHeld = EBUSY, kDenied = EACCES;
#endif

// Disk full for refusals of space, a write fault for failing I/O, a sharing violation or EBUSY for
// a held file, access denied for the rest.
Code codeOf(Fault fault) {
    switch (fault) {
    case Fault::CreateRefused:
    case Fault::DiskFullAtOnce:
    case Fault::DiskFullMidway: return kDiskFull;
    case Fault::ShortWrite:
    case Fault::FlushFails:
    case Fault::CloseFails:
    case Fault::FolderFlushFails: return kDiskFails;
    case Fault::RenameHeld:
    case Fault::RemoveHeld: return kHeld;
    case Fault::RenameDenied:
    case Fault::LinkRefused:
    case Fault::RemoveDenied:
    case Fault::FolderRefused: return kDenied;
    }
    // Reached only by a value outside the enum.
    return kDiskFails;
}

}  // namespace

const std::vector<Fault>& faultsOf(FileOpKind kind) {
    // Static, so the references returned stay valid; due fires only for a fault listed under its
    // kind.
    static const std::vector<Fault> create{Fault::CreateRefused},
        write{Fault::DiskFullAtOnce, Fault::DiskFullMidway, Fault::ShortWrite}, flush{Fault::FlushFails},
        close{Fault::CloseFails}, rename{Fault::RenameHeld, Fault::RenameDenied}, link{Fault::LinkRefused},
        remove{Fault::RemoveHeld, Fault::RemoveDenied}, makeFolder{Fault::FolderRefused},
        flushFolder{Fault::FolderFlushFails};
    switch (kind) {
    case FileOpKind::create: return create;
    case FileOpKind::write: return write;
    case FileOpKind::flush: return flush;
    case FileOpKind::close: return close;
    case FileOpKind::rename: return rename;
    case FileOpKind::link: return link;
    case FileOpKind::remove: return remove;
    case FileOpKind::makeFolder: return makeFolder;
    case FileOpKind::flushFolder: return flushFolder;
    }
    // Reached only by a value outside the enum.
    return create;
}

std::string causeOf(Fault fault) { return openErrorCause(codeOf(fault)); }

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::CreateRefused: return "a create refused (disk full)";
    case Fault::DiskFullAtOnce: return "the disk full at the first byte";
    case Fault::DiskFullMidway: return "the disk full mid-write";
    case Fault::ShortWrite: return "a short write";
    case Fault::FlushFails: return "a flush that fails";
    case Fault::CloseFails: return "a close that fails";
    case Fault::RenameHeld: return "a rename refused (held by another program)";
    case Fault::RenameDenied: return "a rename refused (access denied)";
    case Fault::LinkRefused: return "a link refused";
    case Fault::RemoveHeld: return "a remove refused (held by another program)";
    case Fault::RemoveDenied: return "a remove refused (access denied)";
    case Fault::FolderRefused: return "a folder that cannot be made";
    case Fault::FolderFlushFails: return "a folder flush that fails";
    }
    return "?";
}

bool FailingFiles::due(FileOpKind kind) {
    // With index_ 2 the third operation is the candidate; if fault_ is not among its kind's faults
    // nothing fails, as the count moves past it.
    const bool now = !failedKind_ && seen_ == index_;
    // Counted whether or not it fails, so each operation keeps its number.
    ++seen_;
    if (!now) return false;
    const auto& fits = faultsOf(kind);
    return std::ranges::find(fits, fault_) != fits.end();
}

void FailingFiles::fail(FileOpKind kind, const fs::path& p) {
    // Only the first failure sets the kind and path; later disk-full writes only add to
    // allFailed_.
    if (!failedKind_) {
        failedKind_ = kind;
        failed_ = p;
    }
    allFailed_.push_back(p);
    throw Error(FileError::Unwritable, {.file = displayPath(p), .cause = causeOf(fault_)});
}

NativeFile FailingFiles::create(const fs::path& p) {
    if (due(FileOpKind::create)) fail(FileOpKind::create, p);
    return sys().create(p);
}

void FailingFiles::write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) {
    // Once the disk is full, every later write fails before being counted.
    if (diskFull_) fail(FileOpKind::write, p);
    if (due(FileOpKind::write)) {
        // Except when full at once, half the bytes reach the file first: a 1000-byte write leaves
        // 500 at offset.
        if (fault_ != Fault::DiskFullAtOnce) sys().write(file, p, offset, bytes.substr(0, bytes.size() / 2));
        // A short write fails alone; a full disk stays full.
        diskFull_ = fault_ != Fault::ShortWrite;
        fail(FileOpKind::write, p);
    }
    sys().write(file, p, offset, bytes);
}

void FailingFiles::flush(NativeFile file, const fs::path& p) {
    if (due(FileOpKind::flush)) fail(FileOpKind::flush, p);
    sys().flush(file, p);
}

void FailingFiles::close(NativeFile file, const fs::path& p) {
    // The handle goes whatever close reports, as the system's does.
    const bool failing = due(FileOpKind::close);
    sys().close(file, p);
    if (failing) fail(FileOpKind::close, p);
}

void FailingFiles::rename(const fs::path& from, const fs::path& to, bool writeThrough) {
    // The error names the target path, as link's names its second name.
    if (due(FileOpKind::rename)) fail(FileOpKind::rename, to);
    sys().rename(from, to, writeThrough);
}

bool FailingFiles::link(const fs::path& existing, const fs::path& second) {
    if (due(FileOpKind::link)) fail(FileOpKind::link, second);
    return sys().link(existing, second);
}

void FailingFiles::remove(const fs::path& p) {
    if (due(FileOpKind::remove)) fail(FileOpKind::remove, p);
    sys().remove(p);
}

void FailingFiles::makeFolder(const fs::path& p) {
    if (due(FileOpKind::makeFolder)) fail(FileOpKind::makeFolder, p);
    sys().makeFolder(p);
}

void FailingFiles::flushFolder(const fs::path& folder) {
    if (due(FileOpKind::flushFolder)) fail(FileOpKind::flushFolder, folder);
    sys().flushFolder(folder);
}

}  // namespace tht::test
