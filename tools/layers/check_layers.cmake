# Checks that every folder of the game includes only its own headers and those
# of the layers below it. Run by the build (cmake -P, SOURCE_DIR set); a wrong
# include stops the build with the file, the line and the layers it may use.
# It also stops at a write of game_mode outside shell/modes: every change of
# mode goes through change_mode, which switches the music that goes with it.
#
# The layers, from the bottom:
#   platform      the window, drawing, sound, input and data files
#   shell/shared  the program-wide state and the input model
#   data          the asset catalogue and the save files
#   shell/modes   the changes of mode and the music of each
#   story/engine  the story state, the script loader and interpreter
#   story/view    the story frame, its input and the scene drawing
#   stage         stage play
#   screens       title, gallery, ranking, options, stage select
#   shell         start-up, the frame loop and the mode dispatch (on top)
set(layers platform shell/shared data shell/modes story/engine story/view stage screens shell)
set(allowed_platform platform)
set(allowed_shell/shared platform shell/shared)
set(allowed_data platform shell/shared data)
set(allowed_shell/modes platform shell/shared data shell/modes)
set(allowed_story/engine platform shell/shared data story/engine)
set(allowed_story/view platform shell/shared data story/engine story/view)
set(allowed_stage platform shell/shared data shell/modes story/engine stage)
set(allowed_screens platform shell/shared data shell/modes story/engine stage screens)
set(allowed_shell platform shell/shared data shell/modes story/engine story/view stage screens shell)

set(failures 0)
set(mode_writes 0)
foreach(layer IN LISTS layers)
  file(GLOB files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    if(NOT layer STREQUAL "shell/modes" AND NOT layer STREQUAL "shell/shared")
      file(STRINGS "${file}" writes REGEX "game_mode[ ]*=[^=]")
      foreach(line IN LISTS writes)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        string(STRIP "${line}" line)
        message(NOTICE "${shown}: sets game_mode (${line}); a change of mode goes through change_mode")
        math(EXPR mode_writes "${mode_writes} + 1")
      endforeach()
    endif()
    file(STRINGS "${file}" lines REGEX "^#include \"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      get_filename_component(folder "${header}" DIRECTORY)
      list(FIND allowed_${layer} "${folder}" at)
      if(at EQUAL -1)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        string(REPLACE ";" ", " may_use "${allowed_${layer}}")
        message(NOTICE "${shown}: includes \"${header}\", but ${layer}/ may use only ${may_use}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures GREATER 0 OR mode_writes GREATER 0)
  message(FATAL_ERROR "${failures} include(s) reach a layer above their folder's, "
                      "${mode_writes} change(s) of mode bypass change_mode")
endif()
