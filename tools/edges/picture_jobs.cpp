// Clashes are refused up front: two workers writing one file would race, and the file would
// be the edge image of whichever picture happened to finish last.

#include "tools/edges/picture_jobs.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

#include "imaging/file_replacer_target.h"
#include "platform/replace_file.h"

namespace {

// The cast to unsigned char matters because tolower is undefined for negative values other than
// EOF, which a plain char may hold. "edges.PNG" gives true; a file named just ".png" has no
// extension and gives false.
bool EndsInPng(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

// Checks the folder once, then takes the inputs in order and stops at the first that fails. The
// jobs of the inputs before it are then still in the vector, so its contents count only when this
// returns true.
bool PlanFolderJobs(const EdgesOptions& options, std::vector<PictureJob>& jobs,
                    std::string& error) {
    const std::filesystem::path& folder = *options.outputFolder;
    if (folder.empty()) {
        error = "the output folder's name (-o) is empty";
        return false;
    }
    std::string why;
    // The standard stream's name is refused without asking the system, so why stays empty here;
    // the message for kNotAFolder does not use it.
    const FolderAccess access =
        folder == kStandardStream ? FolderAccess::kNotAFolder : CheckFolderAccess(folder, why);
    switch (access) {
        case FolderAccess::kTakesNewFiles:
            break;
        case FolderAccess::kMissing:
            error = "-o " + folder.string() + ": no such folder (" + why + ")";
            return false;
        case FolderAccess::kNotAFolder:
            error = "-o " + folder.string() + ": no such folder, " + folder.string() +
                    " is not a folder";
            return false;
        case FolderAccess::kClosed:
            error = "-o " + folder.string() + ": cannot create files in " + folder.string() + ": " +
                    why;
            return false;
    }
    std::error_code ignored;
    const PictureFormat format = options.format.value_or(PictureFormat::kBmp);
    const char* const extension = format == PictureFormat::kPng ? ".png" : ".bmp";
    // Maps each planned output to the input that claimed it first, so that a clash can name both
    // inputs.
    std::map<std::filesystem::path, std::filesystem::path> inputOfOutput;
    for (const std::filesystem::path& input : options.files) {
        if (input == kStandardStream) {
            error = "standard input (-) has no name for its output in " + folder.string() +
                    ": use contoura-edges - OUT";
            return false;
        }
        // Only the last extension is dropped: "in/scan.tar.gz" gives "scan.tar". A path that ends
        // in a separator has an empty stem.
        const std::filesystem::path stem = input.stem();
        if (stem.empty() || stem == "." || stem == "..") {
            error = input.string() + " has no file name to name its output after";
            return false;
        }
        std::filesystem::path output = folder / stem;
        // Appended as text, since replace_extension would turn "scan.tar" into "scan.bmp" rather
        // than "scan.tar.bmp".
        output += extension;
        output = output.lexically_normal();
        // With -o out, a/cat.jpg and b/cat.png both give out/cat.bmp: emplace keeps the first
        // entry, and fresh is false for the second.
        const auto [clash, fresh] = inputOfOutput.emplace(output, input);
        if (!fresh) {
            error = clash->second.string() + " and " + input.string() +
                    " would both be written to " + output.string();
            return false;
        }
        // Compares the files themselves, not their spelling. An output that does not exist yet
        // makes the call fail, which counts as no match, and the error_code overload keeps that
        // from throwing.
        if (std::filesystem::equivalent(input, output, ignored)) {
            error = input.string() + " would be replaced by its own edge image";
            return false;
        }
        jobs.push_back({input, output, format});
    }
    return true;
}

}  // namespace

// Without an output folder, options.files must hold at least two names, as they are indexed
// unchecked: the input, then the output.
bool PlanPictureJobs(const EdgesOptions& options, std::vector<PictureJob>& jobs,
                     std::string& error) {
    jobs.clear();
    if (options.outputFolder) {
        return PlanFolderJobs(options, jobs, error);
    }
    const std::filesystem::path& input = options.files[0];
    const std::filesystem::path& output = options.files[1];
    if (output.empty()) {
        error = "the output name is empty";
        return false;
    }
    if (output != kStandardStream) {
        std::error_code ignored;
        if (input != kStandardStream && std::filesystem::equivalent(input, output, ignored)) {
            error = input.string() + " would be replaced by its own edge image";
            return false;
        }
        ReplaceTarget target;
        std::string why;
        // Only the answer and its reason are used here; target is dropped on return.
        if (!FindReplaceTarget(output, target, why)) {
            error = "cannot write " + output.string() + ": " + why;
            return false;
        }
    }
    // A format given in the options wins over the name's extension.
    const PictureFormat format =
        options.format.value_or(EndsInPng(output) ? PictureFormat::kPng : PictureFormat::kBmp);
    jobs.push_back({input, output, format});
    return true;
}
