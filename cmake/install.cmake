# What `cmake --install` puts under the prefix: the program, its desktop entry,
# AppStream metainfo and icons, its manual pages in English and French, the
# sample tune, and the copyright notice.
include(GNUInstallDirs)

set(tonebell_data ${CMAKE_SOURCE_DIR}/data)
set(tonebell_made ${CMAKE_BINARY_DIR}/data)
find_program(TONEBELL_GZIP gzip REQUIRED)
find_program(TONEBELL_RSVG_CONVERT rsvg-convert REQUIRED)

install(TARGETS tonebell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped as Debian strips: the compiler's notes go too.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tonebell\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

install(FILES ${tonebell_data}/tonebell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tonebell_data}/example.vexalune.Tonebell.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme's pictures are drawn from the scalable icon, one per size.
set(tonebell_made_files)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${tonebell_made}/icons/${size}x${size}/tonebell.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tonebell_made}/icons/${size}x${size}
    COMMAND ${TONEBELL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${tonebell_data}/tonebell.svg
    DEPENDS ${tonebell_data}/tonebell.svg
    VERBATIM)
  list(APPEND tonebell_made_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${tonebell_data}/tonebell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the change log go compressed, as Debian wants them; -n keeps
# the name and time out of the header so that every build gives the same bytes.
function(tonebell_gzip source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2\"" ${TONEBELL_GZIP} ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
  set(tonebell_made_files ${tonebell_made_files} ${output} PARENT_SCOPE)
endfunction()

tonebell_gzip(${tonebell_data}/man/tonebell.1 ${tonebell_made}/man/tonebell.1.gz)
tonebell_gzip(${tonebell_data}/man/fr/tonebell.1 ${tonebell_made}/man/fr/tonebell.1.gz)
tonebell_gzip(${tonebell_data}/changelog ${tonebell_made}/changelog.gz)
install(FILES ${tonebell_made}/man/tonebell.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${tonebell_made}/man/fr/tonebell.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)

set(tonebell_doc ${CMAKE_INSTALL_DATADIR}/doc/tonebell)
install(FILES ${tonebell_data}/copyright ${tonebell_made}/changelog.gz DESTINATION ${tonebell_doc})
# The sample tune, so that a first start has something to play.
install(FILES ${CMAKE_SOURCE_DIR}/examples/tonebell.txt DESTINATION ${tonebell_doc}/examples)

add_custom_target(tonebell_install_files ALL DEPENDS ${tonebell_made_files})

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
