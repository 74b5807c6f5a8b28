# cmake --install into a scratch prefix puts both programs and both manual
# pages where a system looks for them, and the installed converter runs.
set(prefix "${BUILD_DIR}/install-check")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/pano bin/pano-convert share/man/man1/pano.1 share/man/man1/pano-convert.1)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND "${prefix}/bin/pano-convert" --version OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version MATCHES "^pano-convert \\(PANO\\) ")
  message(FATAL_ERROR "the installed pano-convert does not run: ${status} ${version}")
endif()
file(READ "${prefix}/share/man/man1/pano-convert.1" page)
if(NOT page MATCHES "^\\.TH PANO-CONVERT 1")
  message(FATAL_ERROR "pano-convert.1 is no manual page")
endif()
# pano(1) tells what a user needs beyond the keys: the environment, the
# recovery file and where it goes, every exit status, examples.
file(READ "${prefix}/share/man/man1/pano.1" page)
foreach(part "\n.SH ENVIRONMENT\n" "\n.SH EXAMPLES\n" "\n.SH FILES\n" "\n.SH EXIT STATUS\n"
    "\n.B ESCDELAY\n" "\n.B TMPDIR\n" "\n.B PANOSAVE.PN\n" "\n.B 1\n" "\n.B 2\n" "\n.B pano \\-\\-help\n")
  string(FIND "${page}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "pano.1 lacks ${part}")
  endif()
endforeach()
file(REMOVE_RECURSE "${prefix}")
