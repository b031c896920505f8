# Writes a .bmp file of a DIB: the 14-byte file header, then the DIB as it stands.
#   cmake -DDIB=in.dib -DBMP=out.bmp -P dib_to_bmp.cmake
# CMake cannot write a zero byte, so printf writes the header and "cmake -E cat" joins the two.

# The unsigned little-endian field of `width` bytes at `offset` of the hex string `hex`.
function(dib_field hex offset width out)
    set(value 0)
    math(EXPR last "${offset} + ${width} - 1")
    foreach(index RANGE ${last} ${offset} -1)
        math(EXPR at "${index} * 2")
        string(SUBSTRING "${hex}" ${at} 2 byte)
        math(EXPR value "(${value} << 8) | 0x${byte}")
    endforeach()
    set(${out} ${value} PARENT_SCOPE)
endfunction()

# printf's octal escapes for `value` as `width` little-endian bytes, appended to `out`.
function(append_field value width out)
    set(escapes "${${out}}")
    foreach(index RANGE 1 ${width})
        math(EXPR byte "${value} & 0xFF")
        math(EXPR value "${value} >> 8")
        math(EXPR high "${byte} / 64")
        math(EXPR middle "${byte} / 8 % 8")
        math(EXPR low "${byte} % 8")
        string(APPEND escapes "\\${high}${middle}${low}")
    endforeach()
    set(${out} "${escapes}" PARENT_SCOPE)
endfunction()

file(SIZE "${DIB}" dibBytes)
if(dibBytes LESS 40)
    message(FATAL_ERROR "${DIB}: ${dibBytes} bytes, shorter than a bitmap information header")
endif()
file(READ "${DIB}" header LIMIT 40 HEX)
dib_field("${header}" 0 4 headerBytes)
dib_field("${header}" 14 2 bitCount)
dib_field("${header}" 16 4 compression)
dib_field("${header}" 32 4 coloursUsed)
if(headerBytes LESS 40 OR headerBytes GREATER dibBytes)
    message(FATAL_ERROR "${DIB}: a header of ${headerBytes} bytes is no bitmap information header")
endif()

# The pixels follow the header, the colour masks of a 40-byte header with BI_BITFIELDS (3) or
# BI_ALPHABITFIELDS (6), and the palette: biClrUsed entries, or all that the bit count allows.
set(maskBytes 0)
if(headerBytes EQUAL 40 AND compression EQUAL 3)
    set(maskBytes 12)
elseif(headerBytes EQUAL 40 AND compression EQUAL 6)
    set(maskBytes 16)
endif()
set(paletteEntries ${coloursUsed})
if(paletteEntries EQUAL 0 AND bitCount LESS_EQUAL 8)
    math(EXPR paletteEntries "1 << ${bitCount}")
endif()
math(EXPR pixelsAt "14 + ${headerBytes} + ${maskBytes} + 4 * ${paletteEntries}")
math(EXPR fileBytes "14 + ${dibBytes}")

# "BM", the file's size, two reserved words, the pixels' offset.
set(escapes "\\102\\115")
append_field(${fileBytes} 4 escapes)
append_field(0 4 escapes)
append_field(${pixelsAt} 4 escapes)
execute_process(COMMAND printf "${escapes}" OUTPUT_FILE "${BMP}.header" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "printf could not write ${BMP}.header")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E cat "${BMP}.header" "${DIB}" OUTPUT_FILE "${BMP}"
    RESULT_VARIABLE status)
file(REMOVE "${BMP}.header")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not write ${BMP}")
endif()
