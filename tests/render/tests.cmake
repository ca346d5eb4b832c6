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
  if(name STREQUAL bench_tune_wav_test)
    # A 10-minute render: the sanitized pass leaves it out, as it does the long tunes.
    target_compile_definitions(${name} PRIVATE TONEBELL_BENCH_TUNE="${PROJECT_SOURCE_DIR}/bench/tune/tonebell.txt")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES PROPERTIES LABELS long)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES)
  endif()
endforeach()

# Prints a MIDI file's messages, for the test of the real program (real/render_test.sh).
add_executable(smf_dump ${render_dir}/smf_dump.cpp)
target_link_libraries(smf_dump PRIVATE tonebell_render_test_support)
set_target_properties(smf_dump PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/render)
