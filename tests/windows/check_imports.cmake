# Fails unless every program in PROGRAMS (a list of .exe paths) imports only DLLs that ship
# with Windows: the compiler's runtime (libstdc++, libgcc, winpthread) must be linked in.
#   cmake -DOBJDUMP=... -DPROGRAMS=a.exe;b.exe -P check_imports.cmake
if(NOT OBJDUMP OR NOT PROGRAMS)
    message(FATAL_ERROR "usage: cmake -DOBJDUMP=objdump -DPROGRAMS=a.exe;b.exe -P check_imports.cmake")
endif()

# Lower-case names and name patterns of the DLLs that every Windows has.
set(windows_dlls
    kernel32 user32 gdi32 msvcrt ucrtbase advapi32 shell32 ole32 oleaut32 comctl32 comdlg32
    opengl32 gdiplus mscms shlwapi uxtheme dwmapi imm32 winmm version ws2_32 bcrypt ntdll
    "api-ms-win-[a-z0-9-]+")

set(foreign "")
foreach(program IN LISTS PROGRAMS)
    execute_process(COMMAND ${OBJDUMP} -p ${program}
        OUTPUT_VARIABLE headers ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} could not read ${program}: ${errors}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
    # Every program imports at least KERNEL32: no import at all means objdump read no table.
    if(NOT imports)
        message(FATAL_ERROR "${program} has no import table that objdump could read")
    endif()
    get_filename_component(program_name ${program} NAME)
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: *" "" dll "${import}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" name)
        set(known FALSE)
        foreach(pattern IN LISTS windows_dlls)
            if(name MATCHES "^${pattern}\\.dll$")
                set(known TRUE)
            endif()
        endforeach()
        if(NOT known)
            string(APPEND foreign "  ${program_name} imports ${dll}\n")
        endif()
    endforeach()
endforeach()

if(foreign)
    message(FATAL_ERROR "DLLs that do not ship with Windows:\n${foreign}")
endif()
list(LENGTH PROGRAMS count)
message(STATUS "${count} programs import only DLLs that ship with Windows")
