# The Win32 backend: dialogs from the program's template resources, WGL on the view control,
# WIC for pictures. Sources are UTF-8 inside and UTF-16 at every Windows call (utf16.h).

# UTF-8 and UTF-16, for every library below.
add_library(contoura_platform_text STATIC ${CMAKE_CURRENT_LIST_DIR}/utf16.cpp)

# Picture decoding and encoding over WIC (COM objects, through ole32) with the colour system
# (mscms) for embedded profiles and the PNG colour tags both backends read alike, and files
# replaced whole.
add_library(contoura_platform_image STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../png_colour_space.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../png_to_srgb.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bmp_completion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/colour_profile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/com_apartment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exif_orientation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image_codec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../picture_damage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jpeg_segments.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_size.cpp
    ${CMAKE_CURRENT_LIST_DIR}/png_encoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replace_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_message.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wic.cpp)
target_link_libraries(contoura_platform_image PUBLIC contoura_platform_text mscms ole32 uuid)

# The GL entry-point lookup and the pixel format of every GL window, for GL on a control and
# without one.
add_library(contoura_platform_gl STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../gl_proc_address.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gl_proc_address.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wgl_pixel_format.cpp)
target_link_libraries(contoura_platform_gl PUBLIC OpenGL::GL gdi32 user32)

# Windows, dialogs, boxes, resources and GL on a control.
add_library(contoura_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/gl_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../file_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_resource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paint_dc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line_split.cpp
    ${CMAKE_CURRENT_LIST_DIR}/drop_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_filter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp)
target_link_libraries(contoura_platform PUBLIC contoura_platform_common contoura_platform_text
    contoura_platform_gl OpenGL::GL comctl32 comdlg32 shell32 gdi32 user32)

# A GL context on a hidden window, for tests, tools and benchmarks.
add_library(contoura_platform_offscreen STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../offscreen_framebuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/offscreen_gl_context.cpp)
target_link_libraries(contoura_platform_offscreen PUBLIC contoura_platform_gl OpenGL::GL gdi32
    user32)
