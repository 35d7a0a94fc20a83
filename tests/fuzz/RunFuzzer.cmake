# Fuzzes one target for SECONDS seconds from its seeds (cmake -P, by CTest).
# New inputs go to a work folder of the build, not to the sources; an input
# that crashes is kept there as crash-* and named in the output.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/found)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=65536
          -artifact_prefix=${WORK}/found/ -print_final_stats=1 ${WORK}/corpus ${CORPUS} ${SEEDS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(GLOB found ${WORK}/found/*)
  message(FATAL_ERROR "the fuzzer found a fault (status ${status}): ${found}")
endif()
