# Runs one kit demo headless: it must exit 0 and print exactly one JSON summary line that names the demo
# and shows the kit at work. Called as: cmake -DEXE=... -DDEMO=... -P CheckDemo.cmake
execute_process(COMMAND ${EXE} --demo ${DEMO} --headless
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${err}")
endif()
string(STRIP "${out}" line)
if(line MATCHES "\n")
  message(FATAL_ERROR "more than one line on stdout:\n${out}")
endif()
if(NOT line MATCHES "^{\"demo\":\"${DEMO}\",.*\"simulatedSeconds\":[0-9.]+,.*}$")
  message(FATAL_ERROR "not a summary line: ${line}")
endif()
# Each count must be positive: the script played the kit's main paths.
set(expect_dialogues conversations choicesMade correctChoices endings linesShown)
set(expect_runner completions falls gatesPassed multipliersActivated levelsLoaded)
set(expect_action laserHits effectsSpawned effectsRemoved throws ragdollToggles)
foreach(key ${expect_${DEMO}})
  if(NOT line MATCHES "\"${key}\":[1-9]")
    message(FATAL_ERROR "'${key}' is not positive: ${line}")
  endif()
endforeach()
message(STATUS "${line}")
