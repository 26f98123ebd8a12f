# What `make install` puts under the prefix (and `make deb` into the package):
#   bin/quillondra                       the launcher: plays the installed data
#   bin/quillondra-headless, bin/kpz     the headless runner and the archive tool
#   bin/quillondra-lint                  the content makers' linter
#   lib/quillondra/quillondra            the game itself
#   lib/quillondra/quillondra-datagen    the sample-data generator
#   share/quillondra/data                the sample data (without its save folder)
#   share/applications/quillondra.desktop, share/icons/hicolor/*/apps/quillondra.png
#   share/man/man6/quillondra.6, share/doc/quillondra/README.md
#   share/doc/quillondra/docs            the guide for content makers
# The launcher and the man page name the prefix given at install time (cmake
# --install --prefix). Nothing is ever written into the installation by the
# game: an installed copy keeps its saves in $XDG_DATA_HOME/quillondra.

install(TARGETS quillondra RUNTIME DESTINATION lib/quillondra)
install(TARGETS quillondra-headless kpz quillondra-lint RUNTIME DESTINATION bin)
if(TARGET quillondra-datagen)
  install(TARGETS quillondra-datagen RUNTIME DESTINATION lib/quillondra)
endif()

# The installed programs carry no debug information: it is split into
# BUILD/debug/NAME.debug, which each installed program names in its debug link
# (in gdb: `symbol-file BUILD/debug/NAME.debug`); the programs in the build
# keep theirs.
find_program(QUILLONDRA_OBJCOPY NAMES objcopy)
if(QUILLONDRA_OBJCOPY)
  install(CODE "
    set(debug_dir \"${CMAKE_BINARY_DIR}/debug\")
    file(MAKE_DIRECTORY \"\${debug_dir}\")
    foreach(program lib/quillondra/quillondra bin/quillondra-headless bin/kpz bin/quillondra-lint
                    lib/quillondra/quillondra-datagen)
      set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\")
      if(NOT EXISTS \"\${installed}\")
        continue()
      endif()
      get_filename_component(name \"\${program}\" NAME)
      execute_process(COMMAND \"${QUILLONDRA_OBJCOPY}\" --only-keep-debug \"\${installed}\" \"\${debug_dir}/\${name}.debug\"
                      RESULT_VARIABLE kept)
      if(kept EQUAL 0)
        execute_process(COMMAND \"${QUILLONDRA_OBJCOPY}\" --strip-debug
                                --add-gnu-debuglink=\${debug_dir}/\${name}.debug \"\${installed}\"
                        RESULT_VARIABLE stripped)
        if(NOT stripped EQUAL 0)
          message(FATAL_ERROR \"objcopy could not split the debug information out of \${installed}\")
        endif()
      endif()
    endforeach()
  ")
endif()

install(CODE "
  set(launcher_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(READ \"${CMAKE_CURRENT_LIST_DIR}/quillondra.sh.in\" launcher)
  string(REPLACE \"@PREFIX@\" \"\${CMAKE_INSTALL_PREFIX}\" launcher \"\${launcher}\")
  file(MAKE_DIRECTORY \"\${launcher_dir}\")
  message(STATUS \"Installing: \${launcher_dir}/quillondra\")
  file(WRITE \"\${launcher_dir}/quillondra\" \"\${launcher}\")
  file(CHMOD \"\${launcher_dir}/quillondra\" PERMISSIONS
       OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
")

install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/quillondra/data
  PATTERN "save" EXCLUDE
  PATTERN ".generated" EXCLUDE)

foreach(size ${QUILLONDRA_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/quillondra.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillondra.desktop DESTINATION share/applications)
install(CODE "
  set(man_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/man/man6\")
  file(READ \"${CMAKE_CURRENT_LIST_DIR}/quillondra.6\" page)
  string(REPLACE \"@PREFIX@\" \"\${CMAKE_INSTALL_PREFIX}\" page \"\${page}\")
  file(MAKE_DIRECTORY \"\${man_dir}\")
  message(STATUS \"Installing: \${man_dir}/quillondra.6\")
  file(WRITE \"\${man_dir}/quillondra.6\" \"\${page}\")
")
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/quillondra)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION share/doc/quillondra/docs)
