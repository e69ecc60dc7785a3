# What a player hears: a 30 s autopilot screenshot run with SDL's disk audio driver writes the game's sound
# as raw samples. The file must hold the run's 30 s (the sound follows the simulated clock), be louder than
# RMS 0.02 (the music alone is about 0.015, so the game's sounds must be in it) and never clip. Then a run
# with no usable sound device prints one line saying sound is off, and nothing else.
# Called as: cmake -DEXE=... -DLEVELS=<pcm-levels> -DWORK=<scratch folder> -P CheckCapture.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SDL_VIDEODRIVER} offscreen)

set(ENV{SDL_AUDIODRIVER} disk)
set(ENV{SDL_DISKAUDIOFILE} ${WORK}/capture.raw)
set(ENV{SDL_DISKAUDIODELAY} 0) # as fast as the run goes
execute_process(COMMAND ${EXE} --screenshot ${WORK}/shot.png --seconds 30 --autopilot --data-dir ${WORK}/data
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "capture run: exit code ${rc}\n${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "capture run printed:\n${err}")
endif()
execute_process(COMMAND ${LEVELS} ${WORK}/capture.raw 29.9 30.5 0.02 RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${out}")
endif()

set(ENV{SDL_AUDIODRIVER} alsa)
set(ENV{AUDIODEV} coffee-shop-no-such-device)
execute_process(COMMAND ${EXE} --screenshot ${WORK}/quiet.png --seconds 1 --data-dir ${WORK}/quiet-data
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "run without sound: exit code ${rc}\n${err}")
endif()
string(STRIP "${err}" err)
if(err MATCHES "\n" OR NOT err MATCHES "sound is off")
  message(FATAL_ERROR "a run without sound should print one line saying so, printed:\n${err}")
endif()
