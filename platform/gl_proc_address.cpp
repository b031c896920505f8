// The backend-independent part of the entry-point lookup: which functions are decided from the
// context, the extension search and the tests' replacement. RealGLProcAddress is the backend's.
#include "platform/gl_proc_address.h"

#include "platform/gl.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "platform/gl_driver_offers.h"

namespace {

// What a driver must offer for each function the program looks up.
struct Requirement {
    std::string_view name;
    int majorVersion, minorVersion;  // core functions: the first version that has them
    // Null selects the version check; when set, the version numbers are ignored.
    const char* extension;           // extension functions: the extension that brings them
};

constexpr Requirement kRequirements[] = {
    {"glCompileShader", 2, 0, nullptr},
    {"glActiveTexture", 1, 3, nullptr},
    {"glGetAttribLocationARB", 0, 0, "GL_ARB_vertex_shader"},
    {"glCreateProgramObjectARB", 0, 0, "GL_ARB_shader_objects"},
    {"glCreateShaderObjectARB", 0, 0, "GL_ARB_shader_objects"},
    {"glShaderSourceARB", 0, 0, "GL_ARB_shader_objects"},
    {"glAttachObjectARB", 0, 0, "GL_ARB_shader_objects"},
    {"glLinkProgramARB", 0, 0, "GL_ARB_shader_objects"},
    {"glUseProgramObjectARB", 0, 0, "GL_ARB_shader_objects"},
    {"glDeleteObjectARB", 0, 0, "GL_ARB_shader_objects"},
    {"glGetInfoLogARB", 0, 0, "GL_ARB_shader_objects"},
    {"glGetUniformLocationARB", 0, 0, "GL_ARB_shader_objects"},
    {"glUniform1iARB", 0, 0, "GL_ARB_shader_objects"},
    {"glUniform1fARB", 0, 0, "GL_ARB_shader_objects"},
};

GLProcLookup& Replacement() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static GLProcLookup lookup;
    return lookup;
}

bool HasVersion(int major, int minor) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int haveMajor = 0, haveMinor = 0;
    // Both numbers must parse from the start of the string: "2.1 Mesa" gives 2 and 1, while text
    // that begins with a word counts as lacking the version.
    if (!version || std::sscanf(version, "%d.%d", &haveMajor, &haveMinor) != 2) {
        return false;
    }
    // The minor number matters only when the majors are equal: for a required 1.3, 2.0 passes and
    // 1.2 fails.
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

}  // namespace

bool DriverOffersGLFunction(const char* name) {
    for (const Requirement& requirement : kRequirements) {
        // Compares the characters, not the pointers; name must not be null here.
        if (requirement.name == name) {
            return requirement.extension
                       ? HasGLExtension(requirement.extension)
                       : HasVersion(requirement.majorVersion, requirement.minorVersion);
        }
    }
    return true;  // not one of ours: the driver's answer stands
}

bool HasGLExtension(const char* extension) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // A core-profile context returns null for this query, which reads here as no extensions.
    if (!all) {
        return false;
    }
    const std::string_view list(all), wanted(extension);
    // A hit inside a longer name does not end the search. Looking for "GL_ARB_shader_objects" in
    // "GL_ARB_shader_objects2 GL_ARB_shader_objects", the hit at 0 ends at 21, on '2', and is
    // passed over; the next, at 23, ends at 44, the end of the list, and counts.
    for (std::size_t at = list.find(wanted); at != std::string_view::npos;
         at = list.find(wanted, at + 1)) {
        const bool startsWord = at == 0 || list[at - 1] == ' ';
        const std::size_t end = at + wanted.size();
        if (startsWord && (end == list.size() || list[end] == ' ')) {
            return true;
        }
    }
    return false;
}

bool IsDecidedFromTheContext(const char* name) {
    // The null test must come first, because comparing a string_view with a null pointer is
    // undefined.
    return name && std::any_of(std::begin(kRequirements), std::end(kRequirements),
                               [name](const Requirement& r) { return r.name == name; });
}

GLProc GetGLProcAddress(const char* name) {
    // An empty function tests false, so lookups reach the backend until a replacement is
    // installed. The replacement's answer is returned as it is, without consulting the table.
    if (const GLProcLookup& replacement = Replacement()) {
        return replacement(name);
    }
    return RealGLProcAddress(name);
}

void SetGLProcLookup(GLProcLookup lookup) {
    Replacement() = std::move(lookup);
}
