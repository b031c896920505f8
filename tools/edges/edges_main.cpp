// contoura-edges: the Sobel edge image of picture files, for scripts and batch work on
// machines without a display. Decodes each IN, filters it on the CPU (or with the view's edge
// shader on a windowless GL context) and writes it as an uncompressed 24-bit BMP file or as
// PNG: to OUT, or with -o into a folder, several pictures at a time.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tools/edges/batch_report.h"
#include "tools/edges/edge_picture.h"
#include "tools/edges/edges_options.h"
#include "tools/edges/memory_budget.h"
#include "tools/edges/picture_jobs.h"
#include "tools/edges/process_setup.h"
#include "tools/edges/standard_output.h"
#include "tools/edges/worker_pool.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 2;

// Rows the CPU filter takes at a time per thread: about 400 KB of a 4000-pixel-wide picture,
// which stays in the core's cache between the copy, the filter and the write.
constexpr std::int32_t kBandRowsPerThread = 32;

int Fail(const std::string& message) {
    std::fprintf(stderr, "contoura-edges: %s\n", message.c_str());
    return kExitFailure;
}

unsigned WorkerCount(const EdgesOptions& options, std::size_t pictures) {
    if (options.filter == EdgeFilter::kGpu) {
        return 1;
    }
    const unsigned wanted =
        options.jobs > 0 ? options.jobs : std::max(std::thread::hardware_concurrency(), 1u);
    return static_cast<unsigned>(std::min<std::size_t>(wanted, std::max<std::size_t>(pictures, 1)));
}

int Run(const EdgesOptions& options) {
    std::vector<PictureJob> jobs;
    std::string error;
    if (!PlanPictureJobs(options, jobs, error)) {
        return Fail(error);
    }
    for (const PictureJob& job : jobs) {
        if (job.output == kStandardStream && StandardOutputIsTerminal()) {
            return Fail("will not write a picture to a terminal: redirect standard output");
        }
    }
    const unsigned workers = WorkerCount(options, jobs.size());
    EdgeSettings settings;
    settings.cartoon = options.cartoon;
    settings.gpu = options.filter == EdgeFilter::kGpu;
    settings.flush = options.sync ? FileFlush::kToDisk : FileFlush::kBySystem;
    settings.filter = DefaultSobelRunOptions();
    if (workers > 1) {
        // The workers keep the cores busy; more threads per picture would only take turns.
        settings.filter.maxThreads = 1;
    }
    settings.bandRows = kBandRowsPerThread * static_cast<std::int32_t>(settings.filter.maxThreads);
    settings.strict = options.strict;
    const std::uint64_t memory = options.memory.value_or(DefaultMemoryBudget());
    MemoryBudget budget(memory);

    const bool batch = options.outputFolder.has_value();
    BatchReport report(jobs.size(), batch && StandardErrorIsTerminal(), batch);
    RunOnWorkers(jobs.size(), workers, [&](std::size_t i) {
        std::string message;
        std::string damage;
        std::vector<std::string> notes;
        bool made = false;
        try {
            // One worker alone needs no header read first.
            std::optional<MemoryBudget::Place> place;
            BeforeDecoding admit;
            if (workers > 1) {
                place.emplace(budget);
                admit = [&](std::span<const std::uint8_t> file) {
                    place->Hold(PictureMemoryOfBytes(
                        file, settings.bandRows, jobs[i].format == PictureFormat::kPng, memory));
                };
            }
            made = MakeEdgePicture(jobs[i], settings, message, damage, &notes, admit);
        } catch (const std::exception& failure) {
            message =
                "cannot make the edge image of " + jobs[i].input.string() + ": " + failure.what();
        }
        for (const std::string& note : notes) {
            report.Note(note);
        }
        if (!made) {
            report.Failed(message);
        } else if (!damage.empty()) {
            report.Damaged(damage);
        }
        report.Done();
    });
    report.Finish();
    return report.Failures() > 0 ? kExitFailure : kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    StopCleanlyOnSignals();
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<char*> utf8;
    for (std::string& argument : arguments) {
        utf8.push_back(argument.data());
    }
    EdgesOptions options;
    std::string error;
    if (!ParseEdgesArguments(static_cast<int>(utf8.size()), utf8.data(), options, error)) {
        std::fprintf(stderr, "contoura-edges: %s\n%s", error.c_str(), kEdgesUsage);
        return kExitFailure;
    }
    if (options.help) {
        std::fputs(kEdgesUsage, stdout);
        return kExitSuccess;
    }
    if (options.version) {
        std::printf("contoura-edges %s\n", CONTOURA_VERSION);
        return kExitSuccess;
    }
    return Run(options);
}
