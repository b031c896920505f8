#include "gpu/fragment_shader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <vector>

#include "gpu/gl_extensions.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

GLhandleARB g_hProgram = 0;
std::string g_strLastError = "No Error";

namespace {

constexpr std::string_view kShaderResourceType = "IDR_DATA";
constexpr std::string_view kNoError = "No Error";

// The driver writes at most 799 characters and a NUL.
constexpr GLsizei kInfoLogBytes = 800;

// Texture names only grow (Mesa never hands one out again), so a unit numbered by the source
// texture's name soon passes the driver's unit count; the source picture always goes on
// unit 0 instead.
constexpr GLint kSourceTextureUnit = 0;

// One character per byte: 7-bit bytes keep their codes, the others are taken as Latin-1
// characters and written as UTF-8, so a message never holds broken UTF-8.
std::string LogText(const char* bytes, std::size_t count) {
    std::string text;
    text.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
        } else {
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

void UseProgram() {
    if (const auto use = GetGLExtensions()->glUseProgramObjectARB) {
        use(g_hProgram);
    }
}

// 0 when the driver lacks the lookup, as if every uniform sat at location 0.
GLint UniformLocation(const char* name) {
    const auto locate = GetGLExtensions()->glGetUniformLocationARB;
    return locate ? locate(g_hProgram, name) : 0;
}

void DeleteObject(GLhandleARB& handle) {
    if (handle != 0) {
        if (const auto remove = GetGLExtensions()->glDeleteObjectARB) {
            remove(handle);
        }
        handle = 0;
    }
}

}  // namespace

bool HasLastError(std::string& text) {
    text = g_strLastError;
    return text != kNoError;
}

CFragmentShader::CFragmentShader() {
    if (g_hProgram == 0) {
        const auto create = GetGLExtensions()->glCreateProgramObjectARB;
        g_hProgram = create ? create() : 0;
    }
}

bool CFragmentShader::Load() {
    const auto source = FindResource(kShaderResourceType, IDR_SHADER);
    if (!source) {
        g_strLastError = "FindResource returns NULL for shader ID.";
        return false;
    }
    const auto createShader = GetGLExtensions()->glCreateShaderObjectARB;
    m_hShaderHandle = createShader ? createShader(GL_FRAGMENT_SHADER_ARB) : 0;
    if (m_hShaderHandle == 0) {
        g_strLastError = "0 == m_hShaderHandle GL_FRAGMENT_PROGRAM_ARB shader creation failed";
        return false;
    }
    const std::size_t size = source->size();
    if (size > static_cast<std::size_t>(INT_MAX)) {
        g_strLastError = "Shader Compilation failed.\n Error:\nThe shader text is too long.";
        return false;
    }
    // The driver is handed the length as well; the NUL only guards readers that ignore it.
    std::vector<GLcharARB> text(size + 1, '\0');
    std::copy(source->begin(), source->end(), text.begin());
    const GLcharARB* strings[] = {text.data()};
    const GLint lengths[] = {static_cast<GLint>(size)};
    if (const auto shaderSource = GetGLExtensions()->glShaderSourceARB) {
        shaderSource(m_hShaderHandle, 1, strings, lengths);
    }
    if (const auto compile = GetGLExtensions()->glCompileShader) {
        compile(m_hShaderHandle);
    }
    // Any text in the log, a warning included, counts as a failed compilation.
    std::array<GLcharARB, kInfoLogBytes> log{};
    GLsizei logLength = 0;
    if (const auto getLog = GetGLExtensions()->glGetInfoLogARB) {
        getLog(m_hShaderHandle, kInfoLogBytes, &logLength, log.data());
    }
    if (logLength != 0) {
        const auto count = static_cast<std::size_t>(std::clamp(logLength, 0, kInfoLogBytes - 1));
        g_strLastError = "Shader Compilation failed.\n Error:\n" + LogText(log.data(), count);
        return false;
    }
    if (const auto attach = GetGLExtensions()->glAttachObjectARB) {
        attach(g_hProgram, m_hShaderHandle);
    }
    return true;
}

bool CFragmentShader::Release() {
    DeleteObject(m_hShaderHandle);
    DeleteObject(g_hProgram);
    return true;
}

bool SetSamplerUniform(GLuint texture) {
    UseProgram();
    const GLint location = UniformLocation("ImageTexture");
    if (location == -1) {
        return false;
    }
    if (const auto activate = GetGLExtensions()->glActiveTexture) {
        activate(GL_TEXTURE0 + kSourceTextureUnit);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (const auto uniform = GetGLExtensions()->glUniform1iARB) {
        uniform(location, kSourceTextureUnit);
    }
    return glGetError() == GL_NO_ERROR;
}

bool SetFloatUniform(const char* name, float value) {
    UseProgram();
    const GLint location = UniformLocation(name);
    if (location == -1) {
        return false;
    }
    if (const auto uniform = GetGLExtensions()->glUniform1fARB) {
        uniform(location, value);
    }
    return glGetError() == GL_NO_ERROR;
}
