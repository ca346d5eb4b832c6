# The icons' pixels, the files `cmake --install` lays down, the Debian package,
# the manual pages' sources, and the installing of what the build needs.
add_executable(icons_test ${CMAKE_CURRENT_LIST_DIR}/icons_test.cpp)
target_link_libraries(icons_test PRIVATE tonebell_program GTest::gtest_main)

# The scalable icon drawn at the window icon's size, as raw RGBA bytes, to be
# set beside the window's own pixels.
find_program(TONEBELL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(TONEBELL_CONVERT convert REQUIRED)
set(svg_png ${CMAKE_CURRENT_BINARY_DIR}/tonebell_svg_32.png)
set(svg_rgba ${CMAKE_CURRENT_BINARY_DIR}/tonebell_svg_32.rgba)
add_custom_command(OUTPUT ${svg_rgba}
  COMMAND ${TONEBELL_RSVG_CONVERT} -w 32 -h 32 -o ${svg_png} ${CMAKE_SOURCE_DIR}/data/tonebell.svg
  COMMAND ${TONEBELL_CONVERT} ${svg_png} -depth 8 rgba:${svg_rgba}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/tonebell.svg
  VERBATIM)
add_custom_target(tonebell_svg_icon_32 DEPENDS ${svg_rgba})
add_dependencies(icons_test tonebell_svg_icon_32)
target_compile_definitions(icons_test PRIVATE TONEBELL_SVG_ICON_RGBA="${svg_rgba}")
gtest_discover_tests(icons_test DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES)

add_test(NAME install.files
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(install.files PROPERTIES LABELS install TIMEOUT 120)

# A cross build's package is of the architecture it builds for.
if(CMAKE_CROSSCOMPILING)
  set(package_triplet ${CMAKE_LIBRARY_ARCHITECTURE})
endif()
add_test(NAME install.package
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR} ${package_triplet})
# It builds the program again with Debian's flags, so it runs alone.
set_tests_properties(install.package PROPERTIES LABELS package TIMEOUT 300 RUN_SERIAL TRUE)

add_test(NAME install.man_pages
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/man_pages_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(install.man_pages PROPERTIES LABELS install TIMEOUT 60)

add_test(NAME install.deps
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_deps_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(install.deps PROPERTIES LABELS install TIMEOUT 60)

add_test(NAME install.run_passes
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_passes_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(install.run_passes PROPERTIES LABELS install TIMEOUT 60)
