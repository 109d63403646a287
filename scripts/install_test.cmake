# `make install` into a scratch prefix, then both installed programs run a
# short key script headless from a folder of their own and end normally.
# Run by ctest with -DBUILD_DIR=<the build tree>.
set(prefix ${BUILD_DIR}/install-test)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${status}")
endif()
foreach(file bin/kalmoth bin/rondely bin/egapng bin/lptview lib/kalmoth_rondely/kalmoth_rondely_sdl.so)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
set(work ${prefix}/work)
file(MAKE_DIRECTORY ${work})
# KALMOTH: past the title, quit without saving the picture; the pattern file is written at quit.
file(WRITE ${work}/paint.keys "<Space> X n y\n")
execute_process(COMMAND ${prefix}/bin/kalmoth --frontend=headless --keys=paint.keys WORKING_DIRECTORY ${work}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${work}/KALMOTH.PAT)
  message(FATAL_ERROR "installed kalmoth did not run: ${status}")
endif()
# RONDELY: past the title, quit and confirm; the settings are written at quit.
file(WRITE ${work}/editor.keys "<Space> Q y\n")
execute_process(COMMAND ${prefix}/bin/rondely --frontend=headless --keys=editor.keys WORKING_DIRECTORY ${work}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${work}/rondely.cnf)
  message(FATAL_ERROR "installed rondely did not run: ${status}")
endif()
file(REMOVE_RECURSE ${prefix})
