# The X11 backend against private Xvfb servers, with and without openbox,
# driven by xdotool and checked with the X tools and a second client.
add_library(tonebell_x11_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/x_servers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x_framing_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_fixture.cpp)
target_include_directories(tonebell_x11_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
pkg_check_modules(XPROBE REQUIRED IMPORTED_TARGET xfixes xcursor)
target_link_libraries(tonebell_x11_test_support PUBLIC tonebell_display_x11 PkgConfig::X11 PkgConfig::XPROBE GTest::gtest)

file(GLOB x11_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
foreach(source ${x11_tests})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE tonebell_x11_test_support GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES TEST_PREFIX x11. PROPERTIES TIMEOUT 180)
endforeach()
