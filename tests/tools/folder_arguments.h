// Command lines of the tool's tests, written with the test's folder left out.
#pragma once

#include <string>
#include <vector>

#include "tests/imaging/temporary_folder.h"

// Arguments name files of the test's folder: what follows an '@' is a path inside it.
inline std::vector<std::string> InFolder(const TemporaryFolder& folder,
                                         const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    for (const std::string& argument : arguments) {
        const std::size_t at = argument.find('@');
        words.push_back(at == std::string::npos
                            ? argument
                            : argument.substr(0, at) + (folder / argument.substr(at + 1)).string());
    }
    return words;
}
