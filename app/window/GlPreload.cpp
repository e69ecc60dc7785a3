#include "app/window/GlPreload.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

namespace CoffeeShop::Window {
namespace {

constexpr std::size_t kMostLibraries = 64;

bool IsSystemLibrary(const std::string& path) {
    if (path.empty() || path.front() != '/' || path.size() > 4096) return false;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0 &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::vector<std::string> LoadedSystemLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && IsSystemLibrary(info->dlpi_name))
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
            if (IsSystemLibrary(path))
                if (void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL)) handles_.push_back(handle);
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
