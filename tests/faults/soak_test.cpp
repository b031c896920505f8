// A long run of the real dialog: commands mixed at random with a fixed seed (filter switches,
// cartoon toggles, loads of good and bad files, saves and cancelled saves). Each command gives
// exactly its own messages and leaves the state a model of the dialog predicts; every so often
// the view is checked to show the right image; at the end no more than the two textures are
// alive and memory has stayed within a bound once warmed up.
// CONTOURA_SOAK_COMMANDS sets the number of commands (2,000 unless given).
//
// The GPU pass links the edge program each time it is activated. With Mesa's shader cache off,
// as the other tests keep it so that compile messages show, every link compiles the shader
// anew and the run takes minutes; this test reads no compile messages and keeps a cache of its
// own in its temporary folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>

#include "resources/resource_ids.h"
#include "tests/app/gl_readback.h"
#include "tests/app/picture_files.h"
#include "tests/faults/dialog_state.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_path.h"
#include "tests/support/this_process.h"

namespace {

using Strings = std::vector<std::string>;

constexpr int kDefaultCommands = 2000;
constexpr int kWarmUpCommands = 200;
constexpr int kCheckpointEvery = 100;
// Growth allowed after the warm-up, of the bytes the heap has handed out and not been given
// back: a few of the largest working sets (an 800 x 600 picture is 1.4 MB per buffer), far
// below what one leaked buffer every few commands would add up to.
constexpr std::int64_t kMaxHeapGrowthBytes = std::int64_t(16) << 20;
// Growth allowed of the resident set. It is larger: glibc keeps the freed holes between
// buffers of different sizes and lifetimes in its heap, which grows slowly over thousands of
// commands while the bytes in use stay level.
constexpr std::int64_t kMaxResidentGrowthBytes = std::int64_t(64) << 20;

int CommandCount() {
    const char* value = std::getenv("CONTOURA_SOAK_COMMANDS");
    return value ? std::max(1, std::atoi(value)) : kDefaultCommands;
}

// Under AddressSanitizer freed memory waits in its quarantine, so the resident set says
// nothing about leaks and the heap's own count is not kept; its leak check at exit covers them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsTheSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryIsTheSanitizers = true;
#else
constexpr bool kMemoryIsTheSanitizers = false;
#endif
#else
constexpr bool kMemoryIsTheSanitizers = false;
#endif

// Texture names Mesa hands out only grow, so every live one is at most the largest seen.
int LiveTextures(GLuint largestName) {
    int live = 0;
    for (GLuint name = 1; name <= largestName; ++name) {
        live += glIsTexture(name) == GL_TRUE;
    }
    return live;
}

struct GoodPicture {
    std::filesystem::path path;
    int width, height;
};

// What the dialog must hold after each command.
struct Model {
    bool cpuMode = false;
    bool cartoon = true;
    int width = 800, height = 600;
};

enum class Command { kCpu, kGpu, kCartoon, kLoadGood, kLoadBad, kSave, kCancelSave };

// Relative frequencies: mostly what changes the picture and the passes.
const std::vector<std::pair<Command, int>> kMix = {
    {Command::kCpu, 10},      {Command::kGpu, 10},     {Command::kCartoon, 20},
    {Command::kLoadGood, 20}, {Command::kLoadBad, 10}, {Command::kSave, 12},
    {Command::kCancelSave, 5}};

Command PickCommand(std::mt19937& random) {
    int total = 0;
    for (const auto& [command, weight] : kMix) {
        total += weight;
    }
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (const auto& [command, weight] : kMix) {
        if ((pick -= weight) < 0) {
            return command;
        }
    }
    return Command::kCartoon;
}

// CPU mode: the result is SobelImage of the source. GPU mode: the frame is not the clear
// colour, and it comes back the same when the GPU pass is activated anew.
void CheckTheView(TestableContouraDlg& dialog, const Model& model) {
    if (model.cpuMode) {
        EXPECT_TRUE(ReadTexture(dialog.m_nResultTexture, model.width, model.height) ==
                    ExpectedCpuResult(dialog))
            << "the CPU result is not the filtered source";
        return;
    }
    const std::vector<std::uint8_t> frame = ViewPixelsAfterFrames(dialog);
    EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [](std::uint8_t v) { return v != 0; }))
        << "the GPU frame is the clear colour";
    ClickControl(dialog, IDC_CPU);
    ClickControl(dialog, IDC_GPU);
    EXPECT_TRUE(ViewPixelsAfterFrames(dialog) == frame) << "the GPU frame changed";
}

TEST(Soak, ThousandsOfMixedCommandsKeepTheStateTheViewAndTheMemory) {
    const auto folder = UniqueTempPath("soak");
    std::filesystem::create_directories(folder);
    SetEnvironmentVariableTo("MESA_SHADER_CACHE_DISABLE", "false");
    SetEnvironmentVariableTo("MESA_SHADER_CACHE_DIR", (folder / "mesa_shader_cache").string());
    std::vector<GoodPicture> good;
    for (auto [width, height, extension] :
         std::vector<std::tuple<int, int, const char*>>{{5, 3, "png"},
                                                        {64, 48, "bmp"},
                                                        {97, 61, "jpg"},
                                                        {320, 200, "png"},
                                                        {800, 600, "bmp"}}) {
        const auto path =
            folder / (std::to_string(width) + "x" + std::to_string(height) + "." + extension);
        SavePicture(RandomPicture(width, height, unsigned(width)), path);
        good.push_back({path, width, height});
    }
    std::vector<std::filesystem::path> bad;
    for (const HostileFile& file : HostileFiles()) {
        if (!file.decodes) {
            bad.push_back(file.write(folder));
        }
    }
    const std::vector<std::filesystem::path> saves = {folder / "a.bmp", folder / "b.bmp"};

    MessageBoxRecorder messages(IDYES);  // replacing an earlier snapshot: yes
    FileDialogScript files;
    TestableContouraDlg dialog;
    std::mt19937 random(20241);
    const int commands = CommandCount();
    RunModal(dialog, [&] {
        Model model;
        GLuint largestName = 0;
        std::int64_t warmedUpResident = 0, warmedUpHeap = 0;
        for (int i = 1; i <= commands; ++i) {
            const Command command = PickCommand(random);
            Strings expected;
            switch (command) {
                case Command::kCpu:
                    ClickControl(dialog, IDC_CPU);
                    model.cpuMode = true;
                    break;
                case Command::kGpu:
                    ClickControl(dialog, IDC_GPU);
                    model.cpuMode = false;
                    break;
                case Command::kCartoon:
                    ClickControl(dialog, IDC_CARTOON);
                    model.cartoon = !model.cartoon;
                    break;
                case Command::kLoadGood: {
                    const GoodPicture& picture = good[random() % good.size()];
                    LoadThroughTheDialog(dialog, files, picture.path);
                    model.width = picture.width;
                    model.height = picture.height;
                    break;
                }
                case Command::kLoadBad:
                    LoadThroughTheDialog(dialog, files, bad[random() % bad.size()]);
                    expected = {"BMP Loading failed"};
                    break;
                case Command::kSave: {
                    const auto& path = saves[random() % saves.size()];
                    const bool replacing = std::filesystem::exists(path);
                    files.Answer(path);
                    ClickControl(dialog, IDC_SAVE);
                    if (replacing) {
                        expected = {path.filename().string() +
                                    " already exists.\nDo you want to replace it?"};
                    }
                    break;
                }
                case Command::kCancelSave:
                    files.Answer(std::nullopt);
                    ClickControl(dialog, IDC_SAVE);
                    break;
            }
            ProcessEventsFor(0);
            SCOPED_TRACE("command " + std::to_string(i));
            ASSERT_EQ(messages.Texts(), expected);
            messages.Clear();
            ASSERT_EQ(dialog.m_bCpuMode, model.cpuMode ? 1 : 0);
            ASSERT_EQ(dialog.m_bCartoonEffect, model.cartoon);
            ASSERT_EQ(dialog.m_nImageWidth, model.width);
            ASSERT_EQ(dialog.m_nImageHeight, model.height);
            ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            largestName = std::max({largestName, dialog.m_nSourceTexture, dialog.m_nResultTexture});

            if (i % kCheckpointEvery == 0 || i == commands) {
                CheckTheView(dialog, model);
                EXPECT_LE(LiveTextures(largestName), 2);
            }
            if (i == std::min(kWarmUpCommands, commands)) {
                warmedUpResident = ResidentBytes();
                warmedUpHeap = HeapBytesInUse();
            }
        }
        const std::int64_t residentGrowth = ResidentBytes() - warmedUpResident;
        const std::int64_t heapGrowth = HeapBytesInUse() - warmedUpHeap;
        RecordProperty("resident_growth_kib", std::to_string(residentGrowth / 1024));
        RecordProperty("heap_growth_kib", std::to_string(heapGrowth / 1024));
        if (!kMemoryIsTheSanitizers) {
            EXPECT_LE(heapGrowth, kMaxHeapGrowthBytes) << "after " << commands << " commands";
            EXPECT_LE(residentGrowth, kMaxResidentGrowthBytes)
                << "after " << commands << " commands";
        }
        EXPECT_LE(LiveTextures(largestName), 2);
        EXPECT_GT(largestName, GLuint(commands / 4)) << "the textures were not replaced";
    });
    std::filesystem::remove_all(folder);
}

}  // namespace
