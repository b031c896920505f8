// The edge shader's text is embedded beside this file; a program that links this library
// has the shader, one that does not finds no shader resource.
namespace contoura {

// Never called: a static library needs one translation unit of its own.
void ShaderResourceAnchor() {}

}  // namespace contoura
