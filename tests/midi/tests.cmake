# MIDI suites that need the mapper's real outputs.
set(midi_dir ${CMAKE_CURRENT_LIST_DIR})

# Plays messages through the mapper, for the tests of real servers (real/midi_*).
add_executable(midi_play ${midi_dir}/midi_play.cpp)
target_link_libraries(midi_play PRIVATE tonebell_midi_mapper)
set_target_properties(midi_play PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/midi)

add_executable(midi_destination_test ${midi_dir}/midi_destination_test.cpp)
target_link_libraries(midi_destination_test PRIVATE tonebell_midi_mapper GTest::gtest_main)
gtest_discover_tests(midi_destination_test DISCOVERY_TIMEOUT 30)
