#pragma once

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace CoffeeShop::Window {

// The system's shared objects loaded into this process, in load order (absolute paths). Only files the
// system installed are listed: root-owned regular files that nobody else may write, in folders that nobody
// else may write either.
std::vector<std::string> LoadedSystemLibraries();
// The names of every shared object loaded now, unchecked: cheap enough to take before a preload starts.
std::vector<std::string> LoadedLibraryNames();

// For a first start, with no list from an earlier one: what a Mesa system's GL stack loads for a window, next
// to the GL dispatch library this program links (glvnd's GL library, Mesa's GLX vendor library and its DRI
// driver, which is one file for every Mesa driver). Only files that are there; whether they may load is the
// preload's check. A wrong guess costs a load on the worker, nothing more.
std::vector<std::string> LikelyGlLibraries();

// Loads shared objects on a worker: the GL libraries an earlier start saw the driver load (the vendor
// library, the driver, its compiler). A software driver's start is mostly the dynamic linker and their
// initialisers; done here, it overlaps SDL's video set-up, and SDL's own loading later finds them loaded.
// Paths that are not system libraries (see LoadedSystemLibraries) are skipped; one that fails to load is
// only slower. They stay loaded while this object lives.
class GlPreload {
public:
    explicit GlPreload(std::vector<std::string> paths);
    ~GlPreload();
    GlPreload(const GlPreload&) = delete;
    GlPreload& operator=(const GlPreload&) = delete;

    // Returns once every library is loaded (from any thread). Call it before SDL loads GL, and before other
    // heavy start-up work: the loader runs one load at a time, and two cores are busy enough meanwhile.
    void Wait() const;

private:
    std::vector<void*> handles_;
    std::shared_future<void> done_;
    std::jthread worker_;
};

} // namespace CoffeeShop::Window
