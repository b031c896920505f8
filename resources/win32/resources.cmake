# The Windows build's resources, compiled by windres. A resource object defines no symbol, so
# the linker would never take it out of a static library: each .rc is an object library whose
# objects go straight onto the link line of every program that links the library beside it,
# as Qt's embedded files do in the other build.
#   contoura_resources         dialogs, the About item's string, the icon, the built-in picture
#   contoura_shader_resource   the edge shader's text
#   contoura_add_program_resources(target)  the manifest and version information of contoura.exe

set(contoura_rc_sources ${CMAKE_CURRENT_LIST_DIR})
set(contoura_rc_generated ${CMAKE_CURRENT_BINARY_DIR}/win32)

# windres reads only the preprocessor's definitions, so resource_ids.h's constants are written
# out as #defines for the .rc files; anything else there stops the configuration.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/resource_ids.h)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/resource_ids.h contoura_id_lines REGEX "^inline ")
set(contoura_id_defines "")
foreach(line IN LISTS contoura_id_lines)
    if(NOT line MATCHES "^inline constexpr (int|unsigned) ([A-Z][A-Z0-9_]*) = (0x[0-9A-Fa-f]+|[0-9]+);")
        message(FATAL_ERROR "resources/resource_ids.h: windres cannot read \"${line}\"; "
            "ids are written \"inline constexpr int NAME = NUMBER;\"")
    endif()
    string(APPEND contoura_id_defines "#define ${CMAKE_MATCH_2} ${CMAKE_MATCH_3}\n")
endforeach()
file(CONFIGURE OUTPUT ${contoura_rc_generated}/resource_ids.rc.h
    CONTENT "// Made by the build from resources/resource_ids.h, for windres.\n#pragma once\n\n@contoura_id_defines@"
    @ONLY)

# The built-in picture as a .bmp file, the form windres takes a bitmap in; the resource holds
# what follows the file's header, which is the committed .dib again.
add_custom_command(OUTPUT ${contoura_rc_generated}/builtin_picture.bmp
    COMMAND ${CMAKE_COMMAND} -DDIB=${CMAKE_CURRENT_SOURCE_DIR}/builtin_picture.dib
        -DBMP=${contoura_rc_generated}/builtin_picture.bmp -P ${contoura_rc_sources}/dib_to_bmp.cmake
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/builtin_picture.dib ${contoura_rc_sources}/dib_to_bmp.cmake
    COMMENT "Writing the built-in picture as a .bmp file for windres"
    VERBATIM)

# contoura_rc_objects(name rc_file depends...): an object library of one .rc file, which finds
# its files in resources/ and in the build's generated ones. windres has no dependency output,
# so the files the .rc names are listed here.
function(contoura_rc_objects name rc_file)
    add_library(${name} OBJECT ${rc_file})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${contoura_rc_generated})
    # The compilers' warning options are no windres options.
    set_target_properties(${name} PROPERTIES COMPILE_OPTIONS "")
    set_source_files_properties(${rc_file} PROPERTIES
        OBJECT_DEPENDS "${contoura_rc_generated}/resource_ids.rc.h;${ARGN}")
endfunction()

contoura_rc_objects(contoura_resource_objects ${contoura_rc_sources}/contoura.rc
    ${CMAKE_CURRENT_SOURCE_DIR}/contoura.ico ${contoura_rc_generated}/builtin_picture.bmp)
# As a source, so that the .bmp is made before windres looks for it.
target_sources(contoura_resource_objects PRIVATE ${contoura_rc_generated}/builtin_picture.bmp)
target_link_libraries(contoura_resources INTERFACE $<TARGET_OBJECTS:contoura_resource_objects>)
# For the test that reads the .bmp file with the system's loader.
set_target_properties(contoura_resource_objects PROPERTIES
    CONTOURA_BUILTIN_PICTURE_BMP ${contoura_rc_generated}/builtin_picture.bmp)

# The edge shader's text is a library of its own, so that a test can build the program
# without it.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/edge_shader.frag)
    contoura_rc_objects(contoura_shader_resource_objects ${contoura_rc_sources}/shader.rc
        ${CMAKE_CURRENT_SOURCE_DIR}/edge_shader.frag)
    add_library(contoura_shader_resource STATIC shader_resource_anchor.cpp)
    target_link_libraries(contoura_shader_resource INTERFACE
        $<TARGET_OBJECTS:contoura_shader_resource_objects>)
endif()

# The program's manifest and version information, from the project's version; the
# numbered forms take four parts.
string(REPLACE "." ";" contoura_version_parts "${PROJECT_VERSION}.0.0.0")
list(SUBLIST contoura_version_parts 0 4 contoura_version_parts)
list(JOIN contoura_version_parts "," CONTOURA_RC_VERSION_COMMAS)
list(JOIN contoura_version_parts "." CONTOURA_RC_VERSION)
configure_file(${contoura_rc_sources}/contoura.exe.manifest.in
    ${contoura_rc_generated}/contoura.exe.manifest @ONLY)
configure_file(${contoura_rc_sources}/program.rc.in ${contoura_rc_generated}/program.rc @ONLY)
contoura_rc_objects(contoura_program_resource_objects ${contoura_rc_generated}/program.rc
    ${contoura_rc_generated}/contoura.exe.manifest)

# contoura_add_program_resources(target): the manifest (common controls 6, run as the user
# who starts it) and the version information go into the program a user starts.
function(contoura_add_program_resources target)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:contoura_program_resource_objects>)
endfunction()
