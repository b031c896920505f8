/*
 * Resolves the shader entry points by name into one shared table. GetGLExtensions creates that
 * table on first use; LoadGLExtensions then walks a constant list that pairs each name with a
 * function storing the address in the matching member. Until it has run the entries are null, and
 * they are null again in the table created after a reset.
 */
#include "gpu/gl_extensions.h"

#include <type_traits>

#include "platform/gl_proc_address.h"

std::unique_ptr<CGLExtensions> g_pGLExtensions;

namespace {

// One instantiation per member: each casts to that member's own pointer type, yet all share one
// signature and so fit one array.
template <auto Entry>
void Store(CGLExtensions& table, GLProc address) {
    using Pointer = std::remove_reference_t<decltype(table.*Entry)>;
    table.*Entry = reinterpret_cast<Pointer>(address);
}

struct EntryPoint {
    const char* name;
    void (*store)(CGLExtensions&, GLProc);
};

// Table order, which is also the order of the requests.
constexpr EntryPoint kEntryPoints[kGLExtensionCount] = {
    {"glCreateProgramObjectARB", Store<&CGLExtensions::glCreateProgramObjectARB>},
    {"glCreateShaderObjectARB", Store<&CGLExtensions::glCreateShaderObjectARB>},
    {"glShaderSourceARB", Store<&CGLExtensions::glShaderSourceARB>},
    {"glCompileShader", Store<&CGLExtensions::glCompileShader>},
    {"glAttachObjectARB", Store<&CGLExtensions::glAttachObjectARB>},
    {"glLinkProgramARB", Store<&CGLExtensions::glLinkProgramARB>},
    {"glUseProgramObjectARB", Store<&CGLExtensions::glUseProgramObjectARB>},
    {"glDeleteObjectARB", Store<&CGLExtensions::glDeleteObjectARB>},
    {"glGetInfoLogARB", Store<&CGLExtensions::glGetInfoLogARB>},
    {"glGetUniformLocationARB", Store<&CGLExtensions::glGetUniformLocationARB>},
    {"glGetAttribLocationARB", Store<&CGLExtensions::glGetAttribLocationARB>},
    {"glUniform1iARB", Store<&CGLExtensions::glUniform1iARB>},
    {"glUniform1fARB", Store<&CGLExtensions::glUniform1fARB>},
    {"glActiveTexture", Store<&CGLExtensions::glActiveTexture>},
};

}  // namespace

CGLExtensions* GetGLExtensions() {
    if (!g_pGLExtensions) {
        g_pGLExtensions = std::make_unique<CGLExtensions>();
    }
    return g_pGLExtensions.get();
}

bool LoadGLExtensions(CGLExtensions& table, std::string& missingName) {
    missingName.clear();
    for (const EntryPoint& entry : kEntryPoints) {
        const GLProc address = GetGLProcAddress(entry.name);
        // Stored before the test, so a missing entry ends up null even in a table that held an
        // older address.
        entry.store(table, address);
        if (!address) {
            missingName = entry.name;
            return false;
        }
    }
    return true;
}

// Index 13 gives "glActiveTexture"; −1 and 14 give null.
const char* GLExtensionName(int index) {
    return index >= 0 && index < kGLExtensionCount ? kEntryPoints[index].name : nullptr;
}
