# SPDX-License-Identifier: GPL-3.0-or-later
# The AppStream metadata as built and the menu entry as installed, each
# through its validator; the entry under the package's prefix and under one
# whose path the entry must quote.
#   cmake -DBUILD=<build dir> -DOUT=<scratch dir> -DMETAINFO=<metainfo file> -P check_metadata.cmake
cmake_minimum_required(VERSION 3.22)
foreach(tool appstreamcli desktop-file-validate)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is not installed (tools/deps.sh installs it)")
  endif()
endforeach()
if(NOT OUT MATCHES "^[A-Za-z0-9/._+-]+$")
  message(FATAL_ERROR "the scratch folder ${OUT} would itself need quoting in the menu entry")
endif()

# --strict fails on any issue above the pedantic ones.
execute_process(COMMAND ${found_appstreamcli} validate --no-net --strict --no-color "${METAINFO}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "appstreamcli validate:\n${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli finds the metadata invalid (${rc})")
endif()

file(REMOVE_RECURSE "${OUT}")
# Where the program is installed, and the Exec line that starts it.
set(cases
  "/usr" "Exec=/usr/lib/morvane/morvane %f"
  "${OUT}/Morvane's $games" "Exec=\"${OUT}/Morvane's \\\\$games/lib/morvane/morvane\" %f")
while(cases)
  list(POP_FRONT cases prefix expected)
  set(destdir "${OUT}/destdir")
  file(REMOVE_RECURSE "${destdir}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${destdir}
                          ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install --prefix ${prefix} failed (${rc}): ${err}")
  endif()
  set(entry "${destdir}${prefix}/share/applications/morvane.desktop")
  execute_process(COMMAND ${found_desktop-file-validate} "${entry}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate on the entry for ${prefix} (${rc}):\n${out}${err}")
  endif()
  file(STRINGS "${entry}" exec REGEX "^Exec=")
  if(NOT exec STREQUAL expected)
    message(FATAL_ERROR "under ${prefix} the menu entry has\n  ${exec}\nnot\n  ${expected}")
  endif()
  message(STATUS "${exec}")
endwhile()
