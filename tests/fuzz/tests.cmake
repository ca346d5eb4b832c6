# Fuzz targets: every *_fuzz.cpp replays its corpus (corpus/<name>/) in each
# test run; with TONEBELL_FUZZ (clang) it is also a libFuzzer program, which
# make fuzz runs.
option(TONEBELL_FUZZ "Build the libFuzzer programs (clang)" OFF)
set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})

file(GLOB fuzz_sources CONFIGURE_DEPENDS ${fuzz_dir}/*_fuzz.cpp)
foreach(source ${fuzz_sources})
  get_filename_component(file_name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${file_name})

  add_executable(${name}_replay ${source} ${fuzz_dir}/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE tonebell_program)
  set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fuzz)
  add_test(NAME fuzz.${name} COMMAND ${name}_replay ${fuzz_dir}/corpus/${name})
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 60)

  if(TONEBELL_FUZZ)
    add_executable(${name}_fuzzer ${source})
    target_link_libraries(${name}_fuzzer PRIVATE tonebell_program)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name}_fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fuzz)
  endif()
endforeach()
