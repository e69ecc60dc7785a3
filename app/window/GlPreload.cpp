/*
 * Finds shared objects already loaded in the process by walking the dynamic linker's list, and
 * opens a given list of them on a worker thread. Paths to be opened first pass an ownership and
 * permission check on the file and every folder above it. The constructor starts the worker, which
 * fills the handle list and then fulfils a promise; waiting blocks on that promise, and the
 * destructor joins before it closes the handles.
 */
#include "app/window/GlPreload.h"

#include "app/StartupReport.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace CoffeeShop::Window {
namespace {

constexpr std::size_t kMostLibraries = 64;

// Root's and nobody else's to change: owned by root, writable by neither group nor others.
bool RootOnly(const char* path, bool directory) {
    struct stat st {};
    // A path that cannot be examined counts as failing the check.
    return stat(path, &st) == 0 && (directory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) &&
           st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Real paths of system libraries: a file root's only in folders root's only up to "/". A root-owned file in a
// folder someone else may write is not enough: it could be swapped between this check and the load.
// Libraries share a few folders, so each folder is checked once.
class SystemLibraries {
public:
    std::optional<std::string> RealPath(const std::string& path) {
        if (path.empty() || path.front() != '/' || path.size() > 4096) return std::nullopt;
        const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                                   &std::free);
        if (!resolved) return std::nullopt;
        std::string real = resolved.get();
        // For "/usr/lib/a.so" the folder passed on is "/usr/lib"; for "/a.so" it is "", which
        // stands for the root.
        if (!RootOnly(real.c_str(), false) || !FolderIsRootOnly(real.substr(0, real.rfind('/'))))
            return std::nullopt;
        return real;
    }

private:
    // `folder` has no trailing slash; "" is "/".
    bool FolderIsRootOnly(const std::string& folder) {
        // Recurses upwards and records a folder only once all its parents passed: "/usr/lib"
        // checks "/usr", then "", and they are stored in the order "", "/usr", "/usr/lib".
        // Failures are not stored, so they are checked again.
        if (std::find(rootOnly_.begin(), rootOnly_.end(), folder) != rootOnly_.end()) return true;
        if (!RootOnly(folder.empty() ? "/" : folder.c_str(), true)) return false;
        if (!folder.empty() && !FolderIsRootOnly(folder.substr(0, folder.rfind('/')))) return false;
        rootOnly_.push_back(folder);
        return true;
    }

    std::vector<std::string> rootOnly_;
};

} // namespace

std::vector<std::string> LoadedSystemLibraries() {
    struct Found {
        SystemLibraries system;
        std::vector<std::string> names;
    } found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            auto& f = *static_cast<Found*>(out);
            // The main program is listed with an empty name, which RealPath turns down. The
            // linker's own name is kept, not the resolved one.
            if (info->dlpi_name && f.system.RealPath(info->dlpi_name)) f.names.emplace_back(info->dlpi_name);
            return 0;
        },
        &found);
    return std::move(found.names);
}

std::vector<std::string> LoadedLibraryNames() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

std::vector<std::string> LikelyGlLibraries() {
    std::string folder;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            const std::size_t slash = name.rfind('/');
            if (slash == std::string_view::npos || !name.substr(slash + 1).starts_with("libGLdispatch.so"))
                return 0;
            *static_cast<std::string*>(out) = name.substr(0, slash);
            // Nonzero ends the walk at the first match.
            return 1;
        },
        &folder);
    std::vector<std::string> found;
    if (folder.empty()) return found;
    for (const char* name : {"libGL.so.1", "libGLX_mesa.so.0", "dri/swrast_dri.so"}) {
        std::string path = folder + "/" + name;
        if (access(path.c_str(), R_OK) == 0) found.push_back(std::move(path));
    }
    return found;
}

GlPreload::GlPreload(std::vector<std::string> paths) {
    if (paths.size() > kMostLibraries) paths.resize(kMostLibraries);
    if (paths.empty()) return;
    std::promise<void> loaded;
    // Taken before the promise moves into the worker. With an empty list this is never reached, so
    // done_ stays invalid and Wait returns at once.
    done_ = loaded.get_future().share();
    worker_ = std::jthread([this, paths = std::move(paths), loaded = std::move(loaded)]() mutable {
        SystemLibraries system;
        // A path that fails the check or the load is passed over, so handles_ may be shorter than
        // the list.
        for (const std::string& path : paths)
            if (const auto real = system.RealPath(path))
                if (void* handle = dlopen(real->c_str(), RTLD_LAZY | RTLD_LOCAL)) handles_.push_back(handle);
        StartupReport::Mark("GL libraries loaded");
        loaded.set_value();
    });
}

GlPreload::~GlPreload() {
    // The worker appends to handles_, so it must finish before the loop reads them; the jthread
    // member's own join would come only after this body.
    if (worker_.joinable()) worker_.join();
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it)
        dlclose(*it);
}

void GlPreload::Wait() const {
    if (done_.valid()) done_.wait();
}

} // namespace CoffeeShop::Window
