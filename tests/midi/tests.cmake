# MIDI suites that need the mapper's real outputs.
set(midi_dir ${CMAKE_CURRENT_LIST_DIR})

# Plays messages through the mapper, for the tests of real servers (real/midi_*).
add_executable(midi_play ${midi_dir}/midi_play.cpp)
target_link_libraries(midi_play PRIVATE tonebell_midi_mapper)
set_target_properties(midi_play PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/midi)

add_executable(midi_destination_test ${midi_dir}/midi_destination_test.cpp)
target_link_libraries(midi_destination_test PRIVATE tonebell_midi_mapper GTest::gtest_main)
gtest_discover_tests(midi_destination_test DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES PROPERTIES LABELS tsan)

# A lossless MIDI recorder of JACK events, each with its frame time, for the
# tests and the benchmarks (jack_midi_dump drops events in bursts); and a
# sender that floods it, for its own test (real/midi_recorder_test).
add_executable(jack_recorder ${midi_dir}/jack_recorder.cpp)
target_link_libraries(jack_recorder PRIVATE PkgConfig::JACK)
add_executable(midi_flood ${midi_dir}/midi_flood.cpp)
target_link_libraries(midi_flood PRIVATE PkgConfig::JACK)
# What a JACK server that ended without unregistering leaves behind, removed
# by the harness (real/lib.sh) once the server has ended.
add_executable(jack_server_cleanup ${midi_dir}/jack_server_cleanup.cpp)
set_target_properties(jack_recorder midi_flood jack_server_cleanup PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/midi)

# What a Lecture of a card file sends, by the program's own reader.
add_executable(card_messages ${midi_dir}/card_messages.cpp)
target_link_libraries(card_messages PRIVATE tonebell_tune)
set_target_properties(card_messages PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/midi)
# Three runs of twenty card files, each after an idle pause; one with the
# musician's options.
set_tests_properties(real.midi_card_files_test PROPERTIES TIMEOUT 600)
set_tests_properties(real.midi_card_files_options_test PROPERTIES TIMEOUT 400)

add_executable(midi_sounding_notes_test ${midi_dir}/midi_sounding_notes_test.cpp)
target_link_libraries(midi_sounding_notes_test PRIVATE tonebell_midi_mapper GTest::gtest_main)
gtest_discover_tests(midi_sounding_notes_test DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES PROPERTIES LABELS tsan)

# The mapper's pure parts: the schedule of a cycle, the hand-over ring,
# what the outputs' starts say, our node's PipeWire properties and where
# PipeWire's socket is; the worker that ends the synthesizer's held notes,
# and how long a note sounds before one is ended.
foreach(name cycle_schedule_test event_ring_test output_starts_test pipewire_props_test pipewire_jack_test
        note_end_worker_test note_length_test)
  add_executable(${name} ${midi_dir}/${name}.cpp)
  target_link_libraries(${name} PRIVATE tonebell_midi_mapper GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES PROPERTIES LABELS tsan)
endforeach()

# The ThreadSanitizer pass (make tsan-test) runs the tests labelled tsan: the
# mapper's own above, and the real program and midi_play through the
# mapper's worker threads: on a JACK server that is connected to, idle,
# disconnected, stopped, lost and started again, with a destination that
# comes late and again, and ended by Fin and by signals.
# real.midi_card_files_test, over 3 minutes under TSan, is left to make test.
set_property(TEST
  real.midi_jack_test
  real.midi_jack_servers_test
  real.midi_late_destination_test
  real.midi_binary_test
  real.midi_patch_test
  real.midi_ends_test
  real.midi_jack_audio_test
  real.midi_stall_test
  real.midi_synth_test
  real.midi_silent_test
  real.reliability_peers_test
  APPEND PROPERTY LABELS tsan)

# The built-in synthesizer with the default SoundFont: what it loads.
add_executable(synth_test ${midi_dir}/synth_test.cpp)
target_link_libraries(synth_test PRIVATE tonebell_midi_mapper GTest::gtest_main)
gtest_discover_tests(synth_test DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES)

# The recorder's rule for a cycle a server runs twice.
add_executable(recorder_cycle_test ${midi_dir}/recorder_cycle_test.cpp)
target_link_libraries(recorder_cycle_test PRIVATE GTest::gtest_main)
gtest_discover_tests(recorder_cycle_test DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES)
