/*
 * Runs many seeded simulations as child processes and condenses them into statistics. RunLab
 * crosses the --set values into variants and checks them all against the shop data before a
 * process starts. For each variant it then launches one job per seed, reads back the JSON summary
 * and the timeline file, and hands the runs to Report, WriteCsv, WritePlot and CheckPacing. Report
 * lines go to `out`, while progress, pacing tables and errors go to `err`, so the results can be
 * piped. The return value is 2 for unusable options or data, 1 for a later failure or missed
 * pacing, and 0 otherwise.
 */
#include "app/balance/BalanceLab.h"

#include "app/balance/Percentiles.h"
#include "app/balance/Workers.h"
#include "framework/Utilities/DataReader.h"
#include "game/scene/ShopData.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace CoffeeShop::Balance {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using Velmora::Utilities::DataOverride;
using Velmora::Utilities::DataOverrides;

// Pacing targets the shop is tuned to meet (seconds of play).
constexpr double kFirstUnlockBy = 90.0;
constexpr double kAllTablesBy = 600.0;
constexpr double kLongestStall = 30.0;
// Compared as share * runs: with 20 runs two misses still pass and three fail, and with fewer than
// 10 runs a single miss fails.
constexpr double kFailingShare = 0.10;

// One combination of the swept values: the overrides and how they are shown.
struct Variant {
    DataOverrides overrides;
    ordered_json label = ordered_json::object(); // "tuning.json:/store/price": 2
};

// Splits "1,2,[3,4]" at the commas outside brackets and quotes.
std::vector<std::string> SplitValues(const std::string& text) {
    // Starting with one empty value means the result is never empty: an empty text gives one empty
    // value, and "1,,2" gives three values.
    std::vector<std::string> values(1);
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside quotes a backslash and the character after it are copied together, so an escaped
        // quote does not end the string and a later comma stays part of the value.
        if (quoted && c == '\\' && i + 1 < text.size()) {
            values.back() += c;
            values.back() += text[++i];
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '[' || c == '{')) ++depth;
        if (!quoted && (c == ']' || c == '}')) --depth;
        if (c == ',' && depth == 0 && !quoted)
            values.emplace_back();
        else
            values.back() += c;
    }
    return values;
}

// Builds every combination of the swept values. It starts from one variant without overrides, and
// each --set multiplies the list by its number of values: two values, then three, give 6 variants,
// with the last --set varying fastest. Without a --set the single unchanged variant remains, so
// the lab still runs once.
std::vector<Variant> Variants(const std::vector<std::string>& sets) {
    std::vector<Variant> variants(1);
    for (const std::string& text : sets) {
        const DataOverride base = DataOverride::Parse(text); // throws std::invalid_argument
        std::vector<Variant> next;
        for (const Variant& v : variants)
            for (const std::string& value : SplitValues(base.value)) {
                Variant w = v;
                w.overrides.push_back({base.file, base.pointer, value});
                ordered_json shown;
                try {
                    shown = ordered_json::parse(value);
                } catch (const nlohmann::json::exception&) {
                    shown = value; // the checked reader names the fault
                }
                w.label[base.file + ":" + base.pointer] = shown;
                next.push_back(std::move(w));
            }
        variants = std::move(next);
    }
    return variants;
}

// Rebuilds the FILE:/pointer=VALUE form with one value picked from the list; the child runs get it
// as their own --set.
std::string SetArgument(const DataOverride& o) {
    return o.file + ":" + o.pointer + "=" + o.value;
}

// What is known of one child process. RunLab sets the seed before the jobs start, the summary and
// timeline once they end, and allTablesAt last; that one stays empty if the timeline never reaches
// the full table count.
struct Run {
    std::uint64_t seed = 0;
    ordered_json summary;
    std::vector<std::vector<double>> timeline; // rows of the timeline CSV
    std::optional<double> allTablesAt;         // first second with every table open
};

// A file that cannot be opened gives no rows rather than an error, and a cell that is not a number
// reads as 0. Short rows are kept as they are, so callers must check a row's width before indexing
// a column.
std::vector<std::vector<double>> ReadTimeline(const fs::path& file) {
    std::vector<std::vector<double>> rows;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(std::strtod(cell.c_str(), nullptr));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The timeline's columns (see WriteTimeline).
constexpr std::size_t kSecond = 0, kMoneyEarned = 2, kTablesOpen = 6;

// A null, a text or a missing summary key becomes "no value" here, which keeps it apart from a
// real 0.
std::optional<double> Number(const ordered_json& j) {
    if (!j.is_number()) return std::nullopt;
    return j.get<double>();
}

ordered_json Rounded(double v) {
    return std::round(v * 100.0) / 100.0;
}

// Builds one output line per variant. The first run's summary fixes the keys and their order, so
// `runs` must not be empty; a key that a later run lacks counts as no value for that run.
ordered_json Report(const Variant& variant, const LabOptions& o, const std::vector<Run>& runs) {
    ordered_json line;
    line["runs"] = o.runs;
    line["minutes"] = o.minutes;
    line["seedFrom"] = o.seedFrom;
    if (o.awayMinutes > 0.0) line["away"] = o.awayMinutes;
    if (!variant.label.empty()) line["set"] = variant.label;
    ordered_json keys = ordered_json::object();
    std::vector<std::string> names;
    for (const auto& [key, value] : runs.front().summary.items())
        if (key != "wallSeconds") names.push_back(key);
    names.push_back("allTablesAt");
    for (const std::string& key : names) {
        std::vector<std::optional<double>> values;
        for (const Run& r : runs)
            values.push_back(key == "allTablesAt" ? r.allTablesAt
                                                  : Number(r.summary.value(key, ordered_json())));
        const Spread s = SpreadOf(values);
        ordered_json k;
        // With no value to rank, the percentiles are written as null, since a 0 would look like a
        // measurement.
        k["p10"] = s.any ? Rounded(s.p10) : ordered_json();
        k["p50"] = s.any ? Rounded(s.p50) : ordered_json();
        k["p90"] = s.any ? Rounded(s.p90) : ordered_json();
        // Keys ending in "At" are moments a run may not reach, which percentiles alone would not
        // show.
        if (key.ends_with("At")) k["never"] = s.never;
        keys[key] = k;
    }
    line["keys"] = keys;
    return line;
}

bool WriteCsv(const fs::path& file, const Variant& variant, const std::vector<Run>& runs, bool append) {
    std::ofstream out(file, append ? std::ios::app : std::ios::trunc);
    if (!out) return false;
    const ordered_json& first = runs.front().summary;
    // Only the first variant starts the file afresh and writes the header. Each variant carries
    // the same label keys, as each --set adds its target to all of them, so the label columns
    // match in the rows appended later.
    if (!append) {
        out << "seed";
        for (const auto& [key, value] : variant.label.items())
            out << "," << key;
        for (const auto& [key, value] : first.items())
            out << "," << key;
        out << ",allTablesAt\n";
    }
    for (const Run& r : runs) {
        out << r.seed;
        for (const auto& [key, value] : variant.label.items())
            out << "," << value.dump();
        // A null becomes an empty cell, so spreadsheets read it as missing rather than as text.
        for (const auto& [key, value] : r.summary.items())
            out << "," << (value.is_null() ? "" : value.dump());
        out << "," << (r.allTablesAt ? ordered_json(*r.allTablesAt).dump() : "") << "\n";
    }
    return static_cast<bool>(out);
}

// Per second: p10, p50 and p90 of money earned and tables open over the runs.
bool WritePlot(const fs::path& png, const fs::path& scratch, const std::vector<Run>& runs,
               std::ostream& err) {
    // The data and script files take the picture's stem, so numbered pictures of several variants
    // get separate files in the shared scratch folder.
    const fs::path data = scratch / (png.stem().string() + ".bands");
    std::ofstream out(data);
    std::size_t seconds = 0;
    // The longest timeline sets the range; a run that ended sooner simply drops out of the later
    // percentiles.
    for (const Run& r : runs)
        seconds = std::max(seconds, r.timeline.size());
    for (std::size_t s = 0; s < seconds; ++s) {
        std::vector<double> earned, tables;
        for (const Run& r : runs)
            if (s < r.timeline.size() && r.timeline[s].size() > kTablesOpen) {
                earned.push_back(r.timeline[s][kMoneyEarned]);
                tables.push_back(r.timeline[s][kTablesOpen]);
            }
        if (earned.empty()) continue;
        // The first column is the row index, so the time axis relies on one timeline row per
        // second. Columns 2 to 4 are p10, p50 and p90 of the money, 5 to 7 the same for tables;
        // the script below picks them by these numbers.
        out << s << " " << Percentile(earned, 0.1) << " " << Percentile(earned, 0.5) << " "
            << Percentile(earned, 0.9) << " " << Percentile(tables, 0.1) << " " << Percentile(tables, 0.5)
            << " " << Percentile(tables, 0.9) << "\n";
    }
    // Closing writes out the buffered rows before gnuplot opens the file. The script needs no such
    // call: its stream is a temporary that closes at the end of its statement.
    out.close();
    const fs::path script = scratch / (png.stem().string() + ".gnuplot");
    std::ofstream(script)
        << "set terminal png size 1200,700 noenhanced\n"
        << "set output '" << png.string() << "'\n"
        << "set key top left\nset grid\nset xlabel 'simulated minutes'\n"
        << "set ylabel 'money earned'\nset y2label 'tables open'\n"
        << "set ytics nomirror\nset y2tics 1\nset y2range [0:*]\n"
        << "plot '" << data.string()
        << "' using ($1/60):2:4 with filledcurves fs transparent solid 0.25 lc rgb '#2e8b57'"
           " title 'money earned, p10-p90', \\\n"
        << "  '' using ($1/60):3 with lines lw 2 lc rgb '#2e8b57' title 'money earned, median', \\\n"
        << "  '' using ($1/60):5:7 axes x1y2 with filledcurves fs transparent solid 0.2 lc rgb '#8b4513'"
           " title 'tables open, p10-p90', \\\n"
        << "  '' using ($1/60):6 axes x1y2 with steps lw 2 lc rgb '#8b4513' title 'tables open, median'\n";
    const std::string command = "gnuplot '" + script.string() + "'";
    // The shell also returns nonzero when it finds no gnuplot, so a missing program and a failed
    // drawing both end here.
    if (std::system(command.c_str()) != 0) {
        err << "balance: gnuplot could not draw " << png.string() << " (apt-get install gnuplot-nox)\n";
        return false;
    }
    return true;
}

// The runs that miss each target, and whether the lab passes: the median run meets every target and no
// target is missed by more than 10% of runs.
bool CheckPacing(const std::vector<Run>& runs, std::ostream& err) {
    std::vector<std::optional<double>> unlocks, tablesAt, stalls;
    int lateUnlock = 0, lateTables = 0, stalled = 0;
    err << "  seed  firstUnlockAt  allTablesAt  longestStall\n";
    for (const Run& r : runs) {
        const auto unlock = Number(r.summary.value("firstUnlockAt", ordered_json()));
        const auto stall = Number(r.summary.value("longestStall", ordered_json()));
        // A run without a value misses the target: the test on the optional comes first and makes
        // the whole condition false.
        const bool a = unlock && *unlock <= kFirstUnlockBy;
        const bool b = r.allTablesAt && *r.allTablesAt <= kAllTablesBy;
        const bool c = stall && *stall <= kLongestStall;
        lateUnlock += !a;
        lateTables += !b;
        stalled += !c;
        // A run that never got there is ranked as extremely late instead of being left out. With
        // 40, 50 and three times never, the median is 1e9 and fails, where the two finished runs
        // alone would look fine.
        unlocks.push_back(unlock ? *unlock : 1e9);
        tablesAt.push_back(r.allTablesAt ? *r.allTablesAt : 1e9);
        stalls.push_back(stall ? *stall : 1e9);
        // In the printed row a "!" marks a missed target. Times are cut to a fixed number of
        // characters, not rounded.
        char row[160];
        std::snprintf(
            row, sizeof row, "%6llu  %12s%s  %10s%s  %11s%s\n", static_cast<unsigned long long>(r.seed),
            unlock ? std::to_string(*unlock).substr(0, 7).c_str() : "never", a ? " " : "!",
            r.allTablesAt ? std::to_string(*r.allTablesAt).substr(0, 6).c_str() : "never", b ? " " : "!",
            stall ? std::to_string(*stall).substr(0, 6).c_str() : "?", c ? " " : "!");
        err << row;
    }
    const double n = static_cast<double>(runs.size());
    const bool medianOk = SpreadOf(unlocks).p50 <= kFirstUnlockBy && SpreadOf(tablesAt).p50 <= kAllTablesBy &&
                          SpreadOf(stalls).p50 <= kLongestStall;
    // Each target is counted by itself, so misses of different targets do not add up: of 100 runs,
    // 10 late unlocks and 10 other runs with long stalls still pass, while 11 late unlocks fail.
    const bool shareOk =
        lateUnlock <= kFailingShare * n && lateTables <= kFailingShare * n && stalled <= kFailingShare * n;
    err << "pacing: first unlock by " << kFirstUnlockBy << " s missed by " << lateUnlock
        << ", every table open by " << kAllTablesBy << " s missed by " << lateTables << ", a stall over "
        << kLongestStall << " s in " << stalled << " of " << runs.size() << " runs; median run "
        << (medianOk ? "meets" : "misses") << " them: " << (medianOk && shareOk ? "PASS" : "FAIL") << "\n";
    return medianOk && shareOk;
}

// A one-line bar that the carriage return redraws in place. It appears only when standard error is
// a terminal, whatever stream `err` is, so redirected logs stay free of it.
class Progress {
public:
    Progress(int total, std::ostream& err)
        : total_(total)
        , err_(err)
        , shown_(isatty(STDERR_FILENO) == 1)
        , start_(std::chrono::steady_clock::now()) {}
    void Done(int done) {
        if (!shown_) return;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // The guard covers a call before the clock has moved. With 40 of 100 runs done after 20 s
        // the rate is 2 runs/s and the estimate 60 / 2 = 30 s.
        const double rate = seconds > 0.0 ? done / seconds : 0.0;
        // Multiplying before the integer division matters: 30 * 40 / 100 fills 12 places, while 40
        // / 100 first would give 0 until the very end.
        const int width = 30, filled = total_ > 0 ? width * done / total_ : width;
        char line[160];
        std::snprintf(line, sizeof line, "\r[%s%s] %d/%d runs  %.1f runs/s  %.0f s left ",
                      std::string(static_cast<std::size_t>(filled), '#').c_str(),
                      std::string(static_cast<std::size_t>(width - filled), '-').c_str(), done, total_, rate,
                      rate > 0.0 ? (total_ - done) / rate : 0.0);
        // The last update ends the line, so that later messages start on a fresh one.
        err_ << line << (done == total_ ? "\n" : "") << std::flush;
    }

private:
    int total_;
    std::ostream& err_;
    bool shown_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace

int RunLab(const LabOptions& o, std::ostream& out, std::ostream& err) {
    // Report and WriteCsv read runs.front(), so at least one run is needed even when the options
    // did not come through the command line's range check.
    if (o.runs < 1 || o.runs > 100'000) {
        err << "balance: --runs: expected a count between 1 and 100000, got " << o.runs << "\n";
        return 2;
    }
    std::vector<Variant> variants;
    try {
        variants = Variants(o.sets);
    } catch (const std::invalid_argument& e) {
        err << "balance: --set: " << e.what() << "\n";
        return 2;
    }
    // Every variant goes through the game's own checked reader before any run starts.
    for (const Variant& v : variants) {
        // Looking for the file first lets the message name the very --set at fault.
        for (const DataOverride& change : v.overrides)
            if (!fs::is_regular_file(o.assetsDir / "shop" / change.file)) {
                err << "balance: --set " << SetArgument(change) << ": no file " << change.file << " in "
                    << (o.assetsDir / "shop").string() << "\n";
                return 2;
            }
        try {
            // Loaded only for the exception it may throw; the result is dropped. A bad value thus
            // stops the lab in its first moments, not after earlier variants have run.
            LoadShopData(o.assetsDir / "shop", v.overrides);
        } catch (const std::exception& e) {
            err << "balance: bad data: " << e.what() << "\n";
            return 2;
        }
    }
    std::error_code ec;
    // The process id keeps labs running at the same time out of each other's folders.
    const fs::path scratch = fs::temp_directory_path(ec) / ("coffee-shop-lab-" + std::to_string(getpid()));
    fs::create_directories(scratch, ec);
    if (ec) {
        err << "balance: cannot make a scratch folder: " << ec.message() << "\n";
        return 1;
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const int workers =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const auto start = std::chrono::steady_clock::now();
    // A failed CSV, plot or pacing check sets this to 1 and the lab goes on, so the remaining
    // variants still report.
    int code = 0;
    for (std::size_t vi = 0; vi < variants.size(); ++vi) {
        const Variant& variant = variants[vi];
        std::vector<Job> jobs;
        // Sized up front because jobs, results and runs share one index: entry i is the same seed
        // in all three.
        std::vector<Run> runs(static_cast<std::size_t>(o.runs));
        for (int i = 0; i < o.runs; ++i) {
            // Every variant uses the same seeds, so run i of one variant can be set against run i
            // of another.
            const std::uint64_t seed = o.seedFrom + static_cast<std::uint64_t>(i);
            // Each run gets its own folder for data, timeline and log, as several children write
            // at once.
            const fs::path dir = scratch / ("v" + std::to_string(vi) + "-s" + std::to_string(seed));
            fs::create_directories(dir, ec);
            runs[static_cast<std::size_t>(i)].seed = seed;
            Job job{{o.executable.string(), "--headless", "--autopilot", "--minutes",
                     std::to_string(o.minutes), "--seed", std::to_string(seed), "--data-dir",
                     (dir / "data").string(), "--assets", o.assetsDir.string(), "--timeline",
                     (dir / "timeline.csv").string()},
                    dir / "stderr.txt"};
            if (!o.crowd.empty()) job.argv.insert(job.argv.end(), {"--crowd", o.crowd});
            if (o.awayMinutes > 0.0)
                job.argv.insert(job.argv.end(), {"--away", std::to_string(o.awayMinutes)});
            for (const DataOverride& change : variant.overrides)
                job.argv.insert(job.argv.end(), {"--set", SetArgument(change)});
            jobs.push_back(std::move(job));
        }
        Progress progress(o.runs, err);
        // The loop below pairs results with runs by position, so it relies on RunJobs returning
        // them in the order of `jobs`.
        const std::vector<JobResult> results = RunJobs(jobs, workers, [&](int done) { progress.Done(done); });
        for (std::size_t i = 0; i < results.size(); ++i) {
            Run& run = runs[i];
            try {
                // Thrown so that a failed exit and unreadable JSON share the handler below.
                if (results[i].exitCode != 0)
                    throw std::runtime_error("exit code " + std::to_string(results[i].exitCode));
                run.summary = ordered_json::parse(results[i].out);
            } catch (const std::exception& e) {
                // The child's log is copied to `err` before the scratch folder goes. One failed
                // run ends the whole lab, since a spread over the remaining seeds would be skewed.
                std::ifstream log(jobs[i].log);
                std::stringstream text;
                text << log.rdbuf();
                err << "balance: the run with seed " << run.seed << " failed (" << e.what() << "):\n"
                    << text.str();
                fs::remove_all(scratch, ec);
                return 1;
            }
            run.timeline = ReadTimeline(jobs[i].log.parent_path() / "timeline.csv");
        }
        // Every table is open when the timeline reaches the count a fully unlocked shop has.
        const int tables =
            static_cast<int>(LoadShopData(o.assetsDir / "shop", variant.overrides).layout.tables.size());
        // The table count was loaded with this variant's overrides because a --set can change the
        // layout itself. Stopping at the first matching row gives the earliest time; a run without
        // one keeps an empty value.
        for (Run& run : runs)
            for (const auto& row : run.timeline)
                if (row.size() > kTablesOpen && row[kTablesOpen] >= tables) {
                    run.allTablesAt = row[kSecond];
                    break;
                }
        // Flushed per variant, so a reader on a pipe gets each result while the next variant is
        // still running.
        out << Report(variant, o, runs).dump() << "\n" << std::flush;
        if (!o.csv.empty() && !WriteCsv(o.csv, variant, runs, vi > 0)) {
            err << "balance: cannot write " << o.csv.string() << "\n";
            code = 1;
        }
        if (!o.plot.empty()) {
            // With two variants "shop.png" becomes "shop-1.png" and "shop-2.png"; a single variant
            // keeps the given name.
            fs::path png = o.plot;
            if (variants.size() > 1)
                png.replace_filename(o.plot.stem().string() + "-" + std::to_string(vi + 1) +
                                     o.plot.extension().string());
            if (!WritePlot(png, scratch, runs, err)) code = 1;
        }
        if (o.checkPacing && !CheckPacing(runs, err)) code = 1;
    }
    // The error code is not looked at: leftover scratch files do not change the result.
    fs::remove_all(scratch, ec);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    err << "balance: " << variants.size() * static_cast<std::size_t>(o.runs) << " runs of " << o.minutes
        << " minutes on " << workers << " workers in " << Rounded(wall).dump() << " s\n";
    return code;
}

// The options are bound to the fields of `o` by reference and filled during parsing, so `o` must
// outlive the parse and be read only after it.
CLI::App* AddBalanceCommand(CLI::App& app, LabOptions& o) {
    CLI::App* lab = app.add_subcommand("balance", "Many seeded autopilot runs at once: the economy's spread");
    lab->add_option("--runs", o.runs, "Runs, with seeds --seed-from and up")->check(CLI::Range(1, 100'000));
    lab->add_option("--minutes", o.minutes, "Simulated minutes of each run")
        ->check(CLI::Range(0.01, 100'000.0));
    lab->add_option("--seed-from", o.seedFrom, "The first run's seed");
    lab->add_option(
        "--set", o.sets,
        "FILE:/json/pointer=VALUE in a file of assets/shop, for the lab's runs only; VALUE may be "
        "a list (1,2,3): one lab per value");
    lab->add_option("--away", o.awayMinutes, "After the play, come back this many minutes later and collect")
        ->check(CLI::Range(0.0, 100'000.0));
    lab->add_option("--csv", o.csv, "Write one row per run");
    lab->add_option("--plot", o.plot, "Draw the money-earned and tables-open bands (gnuplot)");
    lab->add_option("--jobs", o.jobs, "Workers (default: the machine's cores)")->check(CLI::Range(1, 1024));
    lab->add_flag("--check-pacing", o.checkPacing,
                  "Fail unless the median run, and 90% of runs, unlock by 90 s, open every table by 10 min "
                  "and never stall over 30 s");
    return lab;
}

} // namespace CoffeeShop::Balance
