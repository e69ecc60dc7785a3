# Runs that are not the player's (headless, screenshot, demo) without --data-dir must leave the player's data
# folder alone: HOME and XDG_DATA_HOME point into a scratch folder that must stay empty.
# Called as: cmake -DEXE=... -DWORK=<scratch folder> -P CheckScratchFolder.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/xdg)
set(env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/xdg SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
foreach(run "--headless;--minutes;0.2;--autopilot" "--screenshot;${WORK}/shot.png;--seconds;0.5"
            "--demo;runner;--headless")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${EXE} ${run}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${run}: exit code ${rc}\n${err}")
  endif()
  file(GLOB_RECURSE touched ${WORK}/home/* ${WORK}/xdg/*)
  if(touched)
    message(FATAL_ERROR "${run} wrote into the player's data folder: ${touched}")
  endif()
endforeach()
