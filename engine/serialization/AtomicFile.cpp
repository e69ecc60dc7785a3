/*
 * Replaces files through a temporary sibling, cleans up siblings left by dead processes and reads
 * whole regular files with a size limit. A write creates the temporary exclusively, fills it,
 * flushes it if asked, closes it and renames it over the target; that order keeps a half-written
 * file from appearing under the real name. The cleanup relies on the process id that TempPathFor
 * puts into the name, so the two must agree on its format.
 */
#include "engine/serialization/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Velmora::Serialization {

namespace {

// The error number is passed in because later system calls may overwrite errno.
Error SystemError(const std::string& what, const std::filesystem::path& path, int err) {
    return Error{0, what + " " + path.string() + ": " + std::strerror(err)};
}

constexpr std::string_view kTempMark = ".tmp-";

// Unique within the process by the counter and across live processes by the pid; a name left over by a
// crashed process of the same pid is skipped by the caller (the create is exclusive).
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
    // Only the uniqueness of the numbers matters, not their order relative to other memory, so
    // relaxed is enough.
    static std::atomic<std::uint32_t> counter{0};
    auto name = path.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
                std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
    // The same folder means the same file system in the ordinary case, which rename needs to
    // replace the target in one step.
    return path.parent_path() / name;
}

} // namespace

Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           const AtomicWriteOptions& options) {
    std::filesystem::path temp = TempPathFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Each retry takes the next counter value. Other errors end the loop at once, since a new name
    // would not help.
    for (int tries = 0; fd < 0 && errno == EEXIST && tries < 16; ++tries) {
        temp = TempPathFor(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    if (fd < 0) return SystemError("cannot create", temp, errno);
    // Callers build the Error before calling this, so errno is read before close and unlink can
    // change it.
    auto abandon = [&](Error e) {
        ::close(fd);
        ::unlink(temp.c_str());
        return e;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t chunk = bytes.size() - done;
        // Cuts the last chunk to the limit: with 100 bytes and a limit of 30, 30 are written and
        // the next pass fails. The default limit is the largest size_t, which the sum, equal to
        // bytes.size(), cannot exceed.
        if (done + chunk > options.failAfterBytes) {
            chunk = options.failAfterBytes > done ? options.failAfterBytes - done : 0;
            if (chunk == 0) return abandon(Error{0, "write of " + temp.string() + " failed (simulated)"});
        }
        const ssize_t n = ::write(fd, bytes.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(SystemError("cannot write", temp, errno));
        }
        // write may take fewer bytes than offered; the loop continues from there.
        done += static_cast<std::size_t>(n);
    }
    // Must come before the rename: otherwise a power cut could leave the new name pointing at
    // content that never reached the disk.
    if (options.flushToDisk && ::fsync(fd) != 0) return abandon(SystemError("cannot flush", temp, errno));
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return SystemError("cannot close", temp, errno);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return SystemError("cannot rename over", path, err);
    }
    if (options.flushToDisk) {
        // The rename itself lives in the folder; flush it too so it survives a power cut.
        const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Failure here is not reported, as the new content is already in place under its name.
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return Ok{};
}

std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> removed;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), done; !ec && it != done; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The last mark counts, so a target whose own name contains the mark still yields the
        // right pid.
        const std::size_t mark = name.rfind(kTempMark);
        if (mark == std::string::npos || !it->is_regular_file(ec)) continue;
        const char* digits = name.data() + mark + kTempMark.size();
        const char* end = name.data() + name.size();
        long pid = 0;
        const auto [next, err] = std::from_chars(digits, end, pid);
        // In "save.dat.tmp-4242-3" parsing stops at the second dash with pid 4242. Names without
        // digits after the mark, or with other characters following them, are left alone.
        if (err != std::errc() || next == digits || (next != end && *next != '-')) continue;
        // Another live process with this folder may be writing it now; our own pid is a leftover of an
        // earlier process that had the same number.
        if (pid > 0 && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
            continue;
        // Kept apart from ec so that one file that can't be removed doesn't end the scan.
        std::error_code rm;
        if (std::filesystem::remove(it->path(), rm)) removed.push_back(it->path());
    }
    return removed;
}

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::size_t limit) {
    auto fail = [&](const std::string& problem) { return Error{0, path.string() + ": " + problem}; };
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; the type is
    // checked on the open descriptor, so it can't change in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(errno == ENOENT ? std::string("there is no such file")
                                    : std::string("cannot open: ") + std::strerror(errno));
    // Zeroed so that a failed fstat does not read as a directory below.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return fail(folder ? "expected a file, got a directory"
                           : "expected a regular file, got a device, pipe or socket");
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        ::close(fd);
        return fail("expected at most " + std::to_string(limit) + " bytes, got " +
                    std::to_string(st.st_size));
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return fail(std::string("cannot read: ") + std::strerror(err));
        }
        if (n == 0) break; // the file shrank while read
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Drops the unread tail if the file shrank. Bytes appended after fstat are not read.
    out.resize(got);
    return out;
}

} // namespace Velmora::Serialization
