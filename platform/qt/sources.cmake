# The Qt backend: windowing over Qt Widgets, GL on a native child window, EGL without one.
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)

# Picture decoding and encoding over Qt's image reader and writer, with the PNG colour tags
# both backends read alike, and files replaced whole through the POSIX calls.
add_library(contoura_platform_image STATIC ${CMAKE_CURRENT_LIST_DIR}/image_codec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/decoder_messages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_in_srgb.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../picture_damage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../png_colour_space.cpp ${CMAKE_CURRENT_LIST_DIR}/../png_to_srgb.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../posix/replace_file.cpp)
# libpng for its error function's type, which decoder_messages.cpp hands it (its library comes
# with Qt's); dl for the one it stands in for.
find_package(PNG REQUIRED)
target_link_libraries(contoura_platform_image PUBLIC Qt6::Gui PRIVATE PNG::PNG ${CMAKE_DL_LIBS})

# The dialog's buttons have class names of their own (for assistive technology).
qt6_wrap_cpp(contoura_dialog_buttons_moc ${CMAKE_CURRENT_LIST_DIR}/dialog_buttons.h)

add_library(contoura_platform STATIC
    ${contoura_dialog_buttons_moc}
    ${CMAKE_CURRENT_LIST_DIR}/../dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../file_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../gl_proc_address.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/control_accessible.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/drop_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gl_proc_address.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gl_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paint_dc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window.cpp)
target_compile_definitions(contoura_platform PRIVATE
    CONTOURA_DESKTOP_ID="${CONTOURA_DESKTOP_ID}")
# EGL: entry points are also looked up when a windowless context is current.
target_link_libraries(contoura_platform PUBLIC contoura_platform_common Qt6::Widgets Qt6::Gui
    Qt6::OpenGL OpenGL::GL OpenGL::EGL)

# A GL context without a window (EGL's surfaceless platform).
add_library(contoura_platform_offscreen STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../offscreen_framebuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/offscreen_gl_context.cpp)
target_link_libraries(contoura_platform_offscreen PUBLIC OpenGL::GL OpenGL::EGL)
