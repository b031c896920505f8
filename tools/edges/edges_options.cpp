// Options may come before, between and after the file names; "-" alone is a file name, the
// standard stream.

#include "tools/edges/edges_options.h"

#include <charconv>
#include <string_view>

// Turns the command line into an EdgesOptions and holds the text that explains it.
// ParseEdgesArguments walks argv once, adding file names to the options and setting flags
// directly. For an option that takes a value, IsOption recognises the spelling, OptionValue finds
// the text, and a Parse function or PathOfArgument converts it. Rules that span several options
// wait for CheckFileCount after the walk, so the order of the arguments does not affect them. Each
// failure puts one message in error and ends the parse with false, leaving in the options what was
// already read.
const char* const kEdgesUsage =
    "Usage: contoura-edges IN OUT [--cartoon] [--gpu] [--format bmp|png] [--sync]\n"
    "                      [--strict]\n"
    "       contoura-edges -o DIR [-j N] [--memory SIZE] [--cartoon] [--gpu]\n"
    "                      [--format bmp|png] [--sync] [--strict] IN...\n"
    "Writes the Sobel edge image of the picture IN (BMP, JPG, PNG, ...) to OUT, an\n"
    "uncompressed 24-bit BMP file, or a PNG file when OUT ends in .png. IN - reads the\n"
    "picture from standard input, OUT - writes the edge image to standard output.\n"
    "With -o DIR, writes the edge image of every IN into the folder DIR under the name\n"
    "of IN (a/photo.jpg gives DIR/photo.bmp), several pictures at a time.\n"
    "\n"
    "  --cartoon        blend the edges half-and-half with the picture instead of\n"
    "                   drawing dark edges on white\n"
    "  --gpu            filter with the program's edge shader on an offscreen OpenGL\n"
    "                   context instead of the CPU filter; the pictures then take turns\n"
    "                   on the one context, so -j cannot be above 1\n"
    "  -o DIR           write into the folder DIR, which must exist\n"
    "  -j N, --jobs N   pictures at a time (default: one per processor core)\n"
    "  --memory SIZE    memory the pictures in flight may take together, in bytes or\n"
    "                   with K, M or G, e.g. 512M or 2G (default: half of what the\n"
    "                   system has available); a picture starts when the size its\n"
    "                   header claims fits, and one larger than SIZE runs alone\n"
    "  --format FORMAT  bmp or png, the format written (default: from the ending of OUT;\n"
    "                   bmp with -o DIR and on standard output)\n"
    "  --sync           flush each file to disk before it replaces the old one, so that\n"
    "                   it survives a crash of the system (slower)\n"
    "  --strict         take a damaged picture (a file cut short, or whose header claims\n"
    "                   more than it holds) as a failure, and write nothing for it\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "  --               take every argument after it as a file name\n"
    "\n"
    "An existing file is replaced only once its new content is complete. A picture that\n"
    "fails is reported with its name and the reason while the others go on, and the exit\n"
    "status is then 2. With -o, standard error shows the progress when it is a terminal\n"
    "and a summary at the end, e.g. \"12 pictures, 1 failed\". A damaged picture is made\n"
    "of what its decoder fills in and reported with its name and what was filled in,\n"
    "e.g. \"photo.jpg: the picture is damaged: rows 120 to 599 are missing, filled with\n"
    "grey\"; the summary counts such pictures apart: \"40 pictures, 2 damaged, 1 failed\".\n";

namespace {

// Arguments are UTF-8 (ProgramArguments makes them so on Windows). A path made from char8_t
// takes them as such there, where one from char would read each byte as a character of its
// own, and keeps their bytes as they are on Linux, where a file name need not be UTF-8.
std::filesystem::path PathOfArgument(std::string_view argument) {
    return std::filesystem::path(std::u8string(argument.begin(), argument.end()));
}

// Accepts a plain decimal number that fills the whole text. Zero is refused because a jobs field
// of 0 already means one per core, the state when -j is not given. The field is written only on
// success.
bool ParseJobs(std::string_view text, unsigned& jobs, std::string& error) {
    unsigned value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports empty text, a leading sign or space and a number too large for unsigned
    // as failures. It stops without failure at the first character that is no digit, so the
    // comparison with the end is what refuses "4x".
    if (failure != std::errc() || end != text.data() + text.size() || value == 0) {
        error =
            "-j takes a number of pictures at a time from 1 up, not '" + std::string(text) + "'";
        return false;
    }
    jobs = value;
    return true;
}

// Reads digits and at most one unit letter in either case, as powers of 1024: "512M" is 512
// shifted left by 20, or 536870912 bytes.
bool ParseMemory(std::string_view text, std::optional<std::uint64_t>& memory, std::string& error) {
    std::uint64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [rest, failure] = std::from_chars(text.data(), end, value);
    int shift = 0;
    // A unit counts only when exactly one character follows the digits. For "1.5G" the number
    // stops at ".5G", three characters, so the shift stays 0 and the text is refused as not whole.
    if (rest != end && rest + 1 == end) {
        const char unit = *rest;
        shift = unit == 'K' || unit == 'k'   ? 10
                : unit == 'M' || unit == 'm' ? 20
                : unit == 'G' || unit == 'g' ? 30
                                             : -1;
    }
    const bool whole = rest == end || shift > 0;
    // The order of these tests matters: an unknown letter leaves shift at -1, and the test of
    // whole ends the condition before a shift by a negative count, which is undefined. The last
    // test keeps the result within 64 bits: with G the largest number accepted is 17179869183,
    // which is 2 to the power 34, less 1.
    if (failure != std::errc() || !whole || value == 0 || value > (~std::uint64_t{0} >> shift)) {
        error = "--memory takes a size such as 512M or 2G, not '" + std::string(text) + "'";
        return false;
    }
    memory = value << shift;
    return true;
}

// The match is exact and in lower case, so "PNG" is refused. An optional left empty means that no
// format was asked for.
bool ParseFormat(std::string_view text, std::optional<PictureFormat>& format, std::string& error) {
    if (text == "bmp") {
        format = PictureFormat::kBmp;
    } else if (text == "png") {
        format = PictureFormat::kPng;
    } else {
        error = "--format takes bmp or png, not '" + std::string(text) + "'";
        return false;
    }
    return true;
}

// The value of an option given as "-j4" or "--jobs=4" (value set, true) or as the next
// argument ("-j 4"); false, with the reason, when there is none.
bool OptionValue(std::string_view argument, std::string_view name, int& i, int argc, char** argv,
                 std::string_view& value, std::string& error) {
    // Relies on IsOption having matched name, so anything longer than name carries its value
    // attached. One '=' is dropped after short names too: "-j4" and "-j=4" both give "4". The
    // value is a view into argv, not a copy.
    if (argument.size() > name.size()) {
        value = argument.substr(name.size() + (argument[name.size()] == '=' ? 1 : 0));
        return true;
    }
    if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return false;
    }
    // Advancing the caller's index keeps the loop from reading the value again as an argument of
    // its own. The next argument is taken even when it begins with '-', so "-o -x" names the
    // folder "-x".
    value = argv[++i];
    return true;
}

// A long name must end where the argument does or be followed by '=', so "--jobs4" is no match and
// ends up as an unknown option. A short name matches any argument that begins with it.
bool IsOption(std::string_view argument, std::string_view name) {
    if (!argument.starts_with(name)) {
        return false;
    }
    // Short options take their value attached ("-j4"), long ones after '=' ("--jobs=4").
    return argument.size() == name.size() || !name.starts_with("--") ||
           argument[name.size()] == '=';
}

bool CheckFileCount(EdgesOptions& options, std::string& error) {
    // Tested before the two modes part, so it holds with and without -o. A jobs value of 0, when
    // -j was not given, passes.
    if (options.filter == EdgeFilter::kGpu && options.jobs > 1) {
        error = "--gpu takes the pictures one at a time: -j cannot be above 1";
        return false;
    }
    if (options.outputFolder) {
        if (options.files.empty()) {
            error = "-o DIR needs at least one picture IN";
            return false;
        }
        return true;
    }
    // Without -o the two names are told apart by position alone, IN first and OUT second.
    if (options.files.size() != 2) {
        error = options.files.size() < 2 ? "IN and OUT are both needed"
                                         : "too many file names: give several pictures with -o DIR";
        return false;
    }
    return true;
}

}  // namespace

bool ParseEdgesArguments(int argc, char** argv, EdgesOptions& options, std::string& error) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string_view value;
        // The length test comes before the first character is read, so an empty argument is never
        // indexed; it becomes an empty path, and "-" a file name.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.files.push_back(PathOfArgument(argument));
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--cartoon") {
            options.cartoon = true;
        } else if (argument == "--gpu") {
            options.filter = EdgeFilter::kGpu;
        } else if (argument == "--sync") {
            options.sync = true;
        } else if (argument == "--strict") {
            options.strict = true;
        } else if (IsOption(argument, "--memory")) {
            if (!OptionValue(argument, "--memory", i, argc, argv, value, error) ||
                !ParseMemory(value, options.memory, error)) {
                return false;
            }
        } else if (IsOption(argument, "-o")) {
            if (!OptionValue(argument, "-o", i, argc, argv, value, error)) {
                return false;
            }
            options.outputFolder = PathOfArgument(value);
        } else if (IsOption(argument, "-j") || IsOption(argument, "--jobs")) {
            // The name must be the spelling used, since OptionValue cuts off as many characters as
            // it has: "--jobs=4" cut by "-j" would leave "-jobs=4".
            const std::string_view name = argument.starts_with("--") ? "--jobs" : "-j";
            if (!OptionValue(argument, name, i, argc, argv, value, error) ||
                !ParseJobs(value, options.jobs, error)) {
                return false;
            }
        } else if (IsOption(argument, "--format")) {
            if (!OptionValue(argument, "--format", i, argc, argv, value, error) ||
                !ParseFormat(value, options.format, error)) {
                return false;
            }
        } else {
            error = "unknown option " + std::string(argument);
            return false;
        }
    }
    // Reached only when the whole line parsed, so an unknown option fails even beside --help.
    return options.help || options.version || CheckFileCount(options, error);
}
