# The tune rendered to a file: the renderer's own tests, and its files read
# back and compared with what Lecture sends.
set(render_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(tonebell_render_test_support STATIC ${render_dir}/smf_reader.cpp ${render_dir}/render_folder.cpp)
target_link_libraries(tonebell_render_test_support PUBLIC tonebell_render tonebell_test_support)

file(GLOB render_tests CONFIGURE_DEPENDS ${render_dir}/*_test.cpp)
foreach(source ${render_tests})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE tonebell_render_test_support GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
endforeach()
