# Two short autopilot runs on one data folder: the first must earn money and print one summary line with
# every key, and write a timeline row per second; the second must start from the progress the first saved.
# A third, longer run that hires staff and then stays away two hours must collect what they earned.
# Called as: cmake -DEXE=... -DWORK=<scratch folder> -P CheckHeadless.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_once out_var)
  execute_process(COMMAND ${EXE} --headless --minutes 1 --seed 7 --autopilot --data-dir ${WORK}/data
                          --timeline ${WORK}/timeline.csv
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}\n${err}")
  endif()
  string(STRIP "${out}" line)
  if(line MATCHES "\n")
    message(FATAL_ERROR "more than one line on stdout:\n${out}")
  endif()
  set(${out_var} "${line}" PARENT_SCOPE)
endfunction()

function(json_int line key out_var)
  if(NOT line MATCHES "\"${key}\":(-?[0-9]+)")
    message(FATAL_ERROR "no integer '${key}' in: ${line}")
  endif()
  set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

run_once(first)
foreach(key startBalance balance moneyEarned moneySpent cupsMade cupsServed customersServed unlocks tablesOpen
            frames simulatedSeconds wallSeconds firstServedAt firstUnlockAt offlineEarned)
  if(NOT first MATCHES "\"${key}\":")
    message(FATAL_ERROR "the summary lacks '${key}': ${first}")
  endif()
endforeach()
json_int("${first}" moneyEarned earned)
json_int("${first}" balance balance)
if(earned LESS_EQUAL 0)
  message(FATAL_ERROR "a minute of autopilot earned nothing: ${first}")
endif()

file(STRINGS ${WORK}/timeline.csv rows)
list(LENGTH rows count)
if(count LESS 60)
  message(FATAL_ERROR "the timeline has ${count} lines for 60 simulated seconds")
endif()

# The save's time runs on the real calendar (simulated from this minute on), so a player's window opening the
# folder later counts a sane time away, not the months between some fixed date and today.
execute_process(COMMAND ${EXE} save dump ${WORK}/data/save.sav RESULT_VARIABLE rc OUTPUT_VARIABLE dump)
if(NOT rc EQUAL 0 OR NOT dump MATCHES "\"ShopClock\": ([0-9]+)\n")
  message(FATAL_ERROR "no ShopClock time in the save:\n${dump}")
endif()
string(TIMESTAMP now "%s" UTC)
math(EXPR now_minutes "(${now} - 1577836800) / 60")
math(EXPR skew "${CMAKE_MATCH_1} - ${now_minutes}")
if(skew LESS -10 OR skew GREATER 10)
  message(FATAL_ERROR "the save's time is ${skew} minutes off the real clock")
endif()

run_once(second)
json_int("${second}" startBalance restored)
if(NOT restored EQUAL balance)
  message(FATAL_ERROR "the second run started at ${restored}, the first ended at ${balance}")
endif()
execute_process(COMMAND ${EXE} --headless --minutes 10 --seed 1 --autopilot --data-dir ${WORK}/away --away 120
  RESULT_VARIABLE rc OUTPUT_VARIABLE away ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--away: exit code ${rc}\n${err}")
endif()
json_int("${away}" offlineEarned offline)
json_int("${away}" hires hires)
if(hires LESS 1 OR offline LESS_EQUAL 0)
  message(FATAL_ERROR "two hours away with staff earned nothing: ${away}")
endif()
message(STATUS "${first}")
message(STATUS "${away}")
