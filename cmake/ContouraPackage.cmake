# The Debian package that scripts/package builds with CPack: the programs and their desktop files
# as "cmake --install" lays them out, under /usr. dpkg-shlibdeps works out the libraries it
# depends on.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME contoura)
# All four parts of project()'s version, which CPack would cut to three.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Contoura developers")
set(CPACK_PACKAGE_CONTACT "The Contoura developers <developers@contoura.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sobel edge image of a picture, on the CPU or the GPU")
# One paragraph, in lines short enough for a package's long description.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Contoura shows the Sobel edge image of a picture in one window, filtered"
    "either on the CPU or by a fragment shader on the GPU, optionally blended"
    "with the picture, and saves what the view shows as a BMP file."
    "contoura-edges does the same for picture files without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# After CPack's strip, what Debian's own packaging strips as well: the compilers' .comment and
# the .note sections no loader reads.
find_program(CONTOURA_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
configure_file(${CMAKE_CURRENT_LIST_DIR}/strip_package_binaries.cmake.in
    ${PROJECT_BINARY_DIR}/strip_package_binaries.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/strip_package_binaries.cmake)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time, so no linked library names it: the readers of WebP, TIFF and the
# other formats the menu entry offers beyond Qt's own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-image-formats-plugins)

include(CPack)
