# Writes the manual page of "scenario" (section 1, compressed) from the
# built tool's own help: its list of subcommands and each one's options, so
# that the page says what the tool does and never drifts from it.
#
#   cmake -DTOOL=path/to/scenario -DVERSION=x.y.z -DOUTPUT=scenario.1.gz -P manual_page.cmake

function(help_of out)
  execute_process(COMMAND ${TOOL} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "manual page: \"scenario ${ARGN}\" failed (${status})")
  endif()
  # roff: a backslash is written \e, and a line starting with a dot or an
  # apostrophe would be a request.
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(overview --help)
string(REGEX MATCH "\nSubcommands:\n(([ ]+[a-z]+[^\n]*\n?)+)" listing "${overview}")
string(REGEX MATCHALL "\n  [a-z]+" names "\n${CMAKE_MATCH_1}")
if(NOT names)
  message(FATAL_ERROR "manual page: the help of scenario lists no subcommand")
endif()

set(page ".TH SCENARIO 1 \"\" \"scenario ${VERSION}\" \"User Commands\"
.SH NAME
scenario \\- authoring tools for the scenario packages of a train-driving simulator
.SH SYNOPSIS
.B scenario
.I SUBCOMMAND
.RI [ OPTIONS ]
.SH DESCRIPTION
.nf
${overview}
.fi
.SH SUBCOMMANDS
")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  if(name STREQUAL "help")
    continue()
  endif()
  help_of(sub ${name} --help)
  string(APPEND page ".SS ${name}\n.nf\n${sub}\n.fi\n")
endforeach()
string(APPEND page ".SH SEE ALSO
The authors' guide, docs/guide.md, the formats, docs/formats.md, and the
error numbers, docs/errors.md, in /usr/share/doc/scenario on an installed
system and beside the tool in a release archive.
")

string(REGEX REPLACE "\\.gz$" "" plain ${OUTPUT})
file(WRITE ${plain} "${page}")
execute_process(COMMAND gzip -9nf ${plain} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "manual page: gzip failed on ${plain}")
endif()
