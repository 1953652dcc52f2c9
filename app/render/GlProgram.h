#pragma once
#include <epoxy/gl.h>

#include <string>

namespace tv {

// Compiles and links a vertex and fragment shader pair. 0, with the driver's log in `why`, when
// either fails to compile or the pair fails to link.
GLuint LinkGlProgram(const std::string& vertex, const std::string& fragment, std::string& why);

}  // namespace tv
