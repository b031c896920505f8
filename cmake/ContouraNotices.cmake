# The licence texts a Windows program carries: the project's own, and the notices of the
# runtime libraries the compiler links into every .exe file. They are copied beside the program
# in the build tree and installed beside it, so that the .exe never travels without them.
set(CONTOURA_LICENCE_FILES
    ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_SOURCE_DIR}/resources/notices/windows-runtime-notices.txt)

# contoura_ship_licence_notices(target): on Windows, the licence files beside target's program.
function(contoura_ship_licence_notices target)
    if(CONTOURA_QT_BACKEND)
        return()
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CONTOURA_LICENCE_FILES}
            $<TARGET_FILE_DIR:${target}>
        VERBATIM)
    install(FILES ${CONTOURA_LICENCE_FILES} TYPE BIN)
endfunction()
