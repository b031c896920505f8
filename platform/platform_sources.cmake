# The windowing and OpenGL services, over Qt Widgets.
add_library(contoura_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_template.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gl_proc_address.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gl_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/icon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window.cpp)
target_link_libraries(contoura_platform PUBLIC Qt6::Widgets Qt6::Gui Qt6::OpenGL OpenGL::GL)
