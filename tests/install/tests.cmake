# The icons' pixels, the files `cmake --install` lays down, and the Debian package.
add_executable(icons_test ${CMAKE_CURRENT_LIST_DIR}/icons_test.cpp)
target_link_libraries(icons_test PRIVATE tonebell_program GTest::gtest_main)
gtest_discover_tests(icons_test DISCOVERY_TIMEOUT 30)

add_test(NAME install.files
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install.files PROPERTIES LABELS install TIMEOUT 120)

add_test(NAME install.package
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
# Packing runs the build's preinstall step, so it runs alone.
set_tests_properties(install.package PROPERTIES LABELS package TIMEOUT 300 RUN_SERIAL TRUE)
