# What `make install` puts under the prefix (and `make deb` into the package):
#   bin/quillondra                       the launcher: plays the installed data
#   bin/quillondra-headless, bin/kpz     the headless runner and the archive tool
#   lib/quillondra/quillondra            the game itself
#   lib/quillondra/quillondra-datagen    the sample-data generator
#   share/quillondra/data                the sample data (without its save folder)
#   share/applications/quillondra.desktop, share/icons/hicolor/*/apps/quillondra.png
#   share/man/man6/quillondra.6, share/doc/quillondra/README.md
# The launcher names the prefix given at install time (cmake --install --prefix).

install(TARGETS quillondra RUNTIME DESTINATION lib/quillondra)
install(TARGETS quillondra-headless kpz RUNTIME DESTINATION bin)
if(TARGET quillondra-datagen)
  install(TARGETS quillondra-datagen RUNTIME DESTINATION lib/quillondra)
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
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillondra.6 DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/quillondra)
