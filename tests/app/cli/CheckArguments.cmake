# Bad command-line values are refused at once, with the option, the accepted range in words and the value.
# Called as: cmake -DEXE=... -DWORK=<scratch folder> -P CheckArguments.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_refused message)
  execute_process(COMMAND ${EXE} --headless --data-dir ${WORK}/data ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(rc EQUAL 0)
    message(FATAL_ERROR "'${ARGN}' was accepted:\n${out}")
  endif()
  string(FIND "${err}" "${message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${ARGN}' said:\n${err}\nexpected: ${message}")
  endif()
  string(LENGTH "${err}" length)
  if(length GREATER 400)
    message(FATAL_ERROR "'${ARGN}' said too much:\n${err}")
  endif()
endfunction()

expect_refused("--minutes: expected minutes between 0 and 100000, got 'abc'" --minutes abc)
expect_refused("--minutes: expected minutes between 0 and 100000, got 'nan'" --minutes nan)
expect_refused("--minutes: expected minutes between 0 and 100000, got '1e300'" --minutes 1e300)
expect_refused("--minutes: expected minutes between 0 and 100000, got '0'" --minutes 0)
expect_refused("--minutes: expected minutes between 0 and 100000, got '-inf'" --minutes -inf)
expect_refused("--seed: expected a whole number between 0 and 18446744073709551615, got '-1'" --seed -1)
expect_refused("--seed: expected a whole number between 0 and 18446744073709551615, got '18446744073709551616'"
               --seed 18446744073709551616)
expect_refused("--seed: expected a whole number between 0 and 18446744073709551615, got '7x'" --seed 7x)
expect_refused("--seconds: expected seconds between 0 and 3600, got 'inf'" --seconds inf)

# The largest values pass the checks (a tiny run proves the game then starts).
execute_process(COMMAND ${EXE} --headless --data-dir ${WORK}/data --minutes 0.001 --seed 18446744073709551615
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"frames\":4")
  message(FATAL_ERROR "a short run with the largest seed failed (${rc}):\n${out}\n${err}")
endif()
