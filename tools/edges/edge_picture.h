// One picture through contoura-edges: decoded, filtered on the CPU or the GPU and written as
// BMP or PNG, to a file or standard output, by the thread that calls it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "cpu/sobel_detail.h"
#include "imaging/file_replacer.h"
#include "tools/edges/edge_output.h"

// What every picture of a run shares.
struct EdgeSettings {
    bool cartoon = false;
    bool gpu = false;
    FileFlush flush = FileFlush::kBySystem;
    SobelRunOptions filter;     // the CPU filter's kernels and threads for one picture
    std::int32_t bandRows = 1;  // rows the CPU filter takes at a time
    bool strict = false;        // a damaged picture fails, and its output is not written
};

// One picture to make: input and output are file names, or "-" for the standard streams.
struct PictureJob {
    std::filesystem::path input;
    std::filesystem::path output;
    PictureFormat format = PictureFormat::kBmp;
};

// Called with an input's bytes once they are read, before they decode: to wait for the memory
// the picture will take, say.
using BeforeDecoding = std::function<void(std::span<const std::uint8_t> file)>;

// Makes the edge image of job.input in job.output, reading the input once. False, with a
// message naming the file and the reason ("cannot read IN: ...", "cannot filter on the GPU:
// ...", "cannot write OUT: ...", "not enough memory for IN"), when it fails; an output file is
// then as it was. A picture whose file lacks pixels is made of what the decoder filled in,
// with damage telling so ("IN: the picture is damaged: rows 120 to 599 are missing, filled
// with grey"); with settings.strict it fails instead, with those words, before anything is
// written. What the decoder said that a user should hear of is appended to *notes, each line
// starting with the input's name, when given; beforeDecoding is called when given.
bool MakeEdgePicture(const PictureJob& job, const EdgeSettings& settings, std::string& message,
                     std::string& damage, std::vector<std::string>* notes = nullptr,
                     const BeforeDecoding& beforeDecoding = nullptr);
