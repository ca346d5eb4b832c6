# The ALSA sequencer for real, in a virtual machine that has the kernel's
# sequencer (tests/vm/run): each *_test.sh there is one machine's run,
# labelled vm. The sanitized pass leaves them out; the machine's emulated
# CPU, when KVM cannot be had, is slow enough.
add_executable(alsa_recorder ${CMAKE_CURRENT_LIST_DIR}/alsa_recorder.cpp)
target_link_libraries(alsa_recorder PRIVATE PkgConfig::ALSA)
set_target_properties(alsa_recorder PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/vm)

file(GLOB vm_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.sh)
foreach(script ${vm_tests})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME vm.${name} COMMAND ${CMAKE_CURRENT_LIST_DIR}/run -t 1200 ${script} $<TARGET_FILE:tonebell>)
  set_tests_properties(vm.${name} PROPERTIES TIMEOUT 1300 LABELS vm SKIP_RETURN_CODE 77
    ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR}")
endforeach()
