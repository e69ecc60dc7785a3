#include "app/HeadlessRunner.h"
#include "app/demos/RunDemo.h"
#include "app/save/SaveCommands.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Coffee Shop"};
    CoffeeShop::HeadlessOptions headless;
    bool runHeadless = false;
    std::string dataDir;
    app.add_flag("--headless", runHeadless, "Run without a window and print a JSON summary");
    app.add_option("--minutes", headless.minutes, "Simulated minutes of a headless run")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", headless.seed, "Seed of the random generator");
    app.add_option("--data-dir", dataDir, "Folder for the save file and preferences");
    app.add_flag("--autopilot", headless.autopilot, "Let the autopilot play");
    std::string demo;
    app.add_option("--demo", demo, "Play a kit's demo scene (with --headless: a scripted run)")
        ->check(CLI::IsMember({"dialogues", "runner", "action"}));
    int exitCode = 0;
    CLI::App* save = CoffeeShop::AddSaveCommands(app, exitCode);
    CLI11_PARSE(app, argc, argv);
    if (save->parsed()) return exitCode;
    if (!demo.empty()) return CoffeeShop::Demos::RunDemo({demo, runHeadless, headless.seed});
    if (!dataDir.empty()) headless.dataDir = dataDir;
    (void)runHeadless; // no window front end yet: every run is headless
    exitCode = CoffeeShop::RunHeadless(headless);
    return exitCode;
}
