// The edge shader compiled into the program object, and the last shader error for start-up
// to show. Every shader-object call goes through the entry-point table and is skipped when
// the driver lacks its entry.
#pragma once

#include "platform/gl.h"

#include <string>

// The one program object; 0 when there is none.
extern GLhandleARB g_hProgram;

// The text of the last shader failure; "No Error" until one happens.
extern std::string g_strLastError;

// Hands back the last shader error; true when it is not "No Error".
bool HasLastError(std::string& text);

class CFragmentShader {
public:
    // Creates g_hProgram when there is none.
    CFragmentShader();

    // Compiles the shader text resource; true when it compiled with an empty info log and
    // was attached to the program. On false the reason is in g_strLastError, with the
    // driver's log bytes one character each (bytes past 7 bits read as Latin-1, as UTF-8).
    bool Load();

    // Deletes the shader object, then the program object. Always true.
    bool Release();

    GLhandleARB m_hShaderHandle = 0;
};

// Binds the texture on texture unit 0 and points the sampler uniform "ImageTexture" there,
// with the program in use; true when GL reports no error.
bool SetSamplerUniform(GLuint texture);

// Sets a float uniform of the program; false when it has none of that name or GL reports an
// error.
bool SetFloatUniform(const char* name, float value);
