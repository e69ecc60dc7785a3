#include "app/window/GlPreload.h"

#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace CoffeeShop::Window {
namespace {

constexpr std::size_t kMostLibraries = 64;

// Root's and nobody else's to change: owned by root, writable by neither group nor others.
bool RootOnly(const char* path, bool directory) {
    struct stat st {};
    return stat(path, &st) == 0 && (directory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) &&
           st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The file's real path when it and every folder above it are root's only, else nothing. A root-owned file in
// a folder someone else may write is not enough: it could be swapped between this check and the load.
std::optional<std::string> SystemLibraryPath(const std::string& path) {
    if (path.empty() || path.front() != '/' || path.size() > 4096) return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    std::string real = resolved.get();
    if (!RootOnly(real.c_str(), false)) return std::nullopt;
    for (std::size_t slash = real.rfind('/'); slash != std::string::npos && slash > 0;
         slash = real.rfind('/', slash - 1))
        if (!RootOnly(real.substr(0, slash).c_str(), true)) return std::nullopt;
    if (!RootOnly("/", true)) return std::nullopt;
    return real;
}

} // namespace

std::vector<std::string> LoadedSystemLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && SystemLibraryPath(info->dlpi_name))
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

GlPreload::GlPreload(std::vector<std::string> paths) {
    if (paths.size() > kMostLibraries) paths.resize(kMostLibraries);
    if (paths.empty()) return;
    std::promise<void> loaded;
    done_ = loaded.get_future().share();
    worker_ = std::jthread([this, paths = std::move(paths), loaded = std::move(loaded)]() mutable {
        for (const std::string& path : paths)
            if (const auto real = SystemLibraryPath(path))
                if (void* handle = dlopen(real->c_str(), RTLD_LAZY | RTLD_LOCAL)) handles_.push_back(handle);
        loaded.set_value();
    });
}

GlPreload::~GlPreload() {
    if (worker_.joinable()) worker_.join();
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it)
        dlclose(*it);
}

void GlPreload::Wait() const {
    if (done_.valid()) done_.wait();
}

} // namespace CoffeeShop::Window
