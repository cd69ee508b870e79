# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build tree, has lintian look at it,
# unpacks it and checks what it holds and what it depends on.
#   cmake -DBUILD=<build dir> -DOUT=<scratch dir> -DVERSION=<project version> -DAPPSTREAM_ID=<id>
#         -P check_package.cmake
# Leaves the unpacked package in <scratch dir>/root for the first start under
# Xvfb (package_first_start).
cmake_minimum_required(VERSION 3.22)
foreach(tool cpack lintian dpkg-deb dpkg objdump)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is not installed (tools/deps.sh installs it)")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGV} failed (${rc}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
run(${found_cpack} -G DEB -B "${OUT}" --config "${BUILD}/CPackConfig.cmake")
file(GLOB debs "${OUT}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages: ${debs}")
endif()
set(deb "${debs}")
# The project's version, in the package and in its name.
run(${found_dpkg-deb} -f "${deb}" Package Version Architecture)
string(REGEX MATCH "Architecture: ([^\n]*)" _ "${out}")
get_filename_component(name "${deb}" NAME)
if(NOT out MATCHES "Package: morvane\nVersion: ${VERSION}\n" OR NOT name STREQUAL "morvane_${VERSION}_${CMAKE_MATCH_1}.deb")
  message(FATAL_ERROR "the package of version ${VERSION} is named ${name}:\n${out}")
endif()

# Lintian: any error fails; warnings and notes are shown, and the README
# says why those that are left stay.
execute_process(COMMAND ${found_lintian} --display-info --tag-display-limit 0 "${deb}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE lintian ERROR_VARIABLE lintian_err)
message(STATUS "lintian (${rc}):\n${lintian}${lintian_err}")
if(lintian MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian reports errors")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian failed: ${rc}")
endif()

# Every file belongs to root.
run(${found_dpkg-deb} -c "${deb}")
string(REGEX MATCHALL "[^\n]+" entries "${out}")
foreach(entry ${entries})
  if(NOT entry MATCHES "^[-dl][rwx-]+ root/root ")
    message(FATAL_ERROR "not owned by root, or an odd kind of file: ${entry}")
  endif()
endforeach()

set(root "${OUT}/root")
run(${found_dpkg-deb} -x "${deb}" "${root}")
set(lib "${root}/usr/lib/morvane")
foreach(file
    usr/lib/morvane/morvane usr/lib/morvane/Help.htm usr/lib/morvane/Vibraphone.wav
    usr/lib/morvane/Help.de.htm usr/lib/morvane/Help.es.htm usr/lib/morvane/Help.fr.htm
    "usr/lib/morvane/Photos/Alpine Lake.jpg" "usr/lib/morvane/Photos/Night City.JPG"
    usr/share/applications/morvane.desktop
    usr/share/icons/hicolor/scalable/apps/morvane.svg
    usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml
    usr/share/man/man6/morvane.6.gz
    usr/share/doc/morvane/copyright usr/share/doc/morvane/changelog.gz)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "the package lacks /${file}")
  endif()
endforeach()
file(GLOB photos "${lib}/Photos/*")
list(LENGTH photos count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "the package holds ${count} sample photos, not 6")
endif()
if(EXISTS "${root}/usr/bin/morvane" OR IS_SYMLINK "${root}/usr/bin/morvane")
  message(FATAL_ERROR "the package has /usr/bin/morvane besides /usr/games/morvane")
endif()
if(NOT IS_SYMLINK "${root}/usr/games/morvane")
  message(FATAL_ERROR "/usr/games/morvane is not a link")
endif()
file(READ_SYMLINK "${root}/usr/games/morvane" target)
file(REAL_PATH "${root}/usr/games/morvane" resolved)
file(REAL_PATH "${lib}/morvane" program)
if(IS_ABSOLUTE "${target}" OR NOT resolved STREQUAL program)
  message(FATAL_ERROR "/usr/games/morvane leads to ${target}, not to the program beside it")
endif()

# The menu entry starts the installed program and shows the installed icon;
# the AppStream metadata names that entry and the command.
file(STRINGS "${root}/usr/share/applications/morvane.desktop" exec REGEX "^Exec=")
file(STRINGS "${root}/usr/share/applications/morvane.desktop" icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=/usr/lib/morvane/morvane %f" OR NOT icon STREQUAL "Icon=morvane")
  message(FATAL_ERROR "the menu entry has ${exec} and ${icon}")
endif()
file(READ "${root}/usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<launchable type=\"desktop-id\">morvane.desktop</launchable>"
   OR NOT metainfo MATCHES "<binary>morvane</binary>" OR NOT metainfo MATCHES "<id>${APPSTREAM_ID}</id>")
  message(FATAL_ERROR "the AppStream metadata does not name the menu entry, the command or its id:\n${metainfo}")
endif()

# Each library the program needs comes from a package that Depends names.
run(${found_dpkg-deb} -f "${deb}" Depends)
string(REGEX REPLACE "\\([^)]*\\)" "" depends "${out}")
string(REGEX REPLACE "[ \n]" "" depends "${depends}")
string(REPLACE "|" "," depends "${depends}")
string(REPLACE "," ";" depends "${depends}")
run(${found_objdump} -p "${lib}/morvane")
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${out}")
if(NOT needed)
  message(FATAL_ERROR "objdump finds no library the program needs")
endif()
foreach(entry ${needed})
  string(REGEX REPLACE "NEEDED +" "" library "${entry}")
  # Its lines read "package[:arch][, package[:arch]...]: /path/to/library".
  execute_process(COMMAND ${found_dpkg} -S "*/${library}" OUTPUT_VARIABLE owners ERROR_QUIET)
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" pattern "${library}")
  string(REGEX MATCHALL "[^\n]+" lines "${owners}")
  set(packages)
  foreach(line ${lines})
    if(line MATCHES "^([a-z0-9.+-]+(:[a-z0-9]+)?(, [a-z0-9.+-]+(:[a-z0-9]+)?)*): /(.*/)?${pattern}$")
      string(REGEX REPLACE ":[a-z0-9]+" "" names "${CMAKE_MATCH_1}")
      string(REPLACE ", " ";" names "${names}")
      list(APPEND packages ${names})
    endif()
  endforeach()
  if(NOT packages)
    message(FATAL_ERROR "no installed package holds ${library}:\n${owners}")
  endif()
  set(covered)
  foreach(package ${packages})
    if(package IN_LIST depends)
      set(covered ${package})
    endif()
  endforeach()
  if(NOT covered)
    message(FATAL_ERROR "${library} comes from ${packages}, which Depends does not name: ${depends}")
  endif()
  message(STATUS "${library}: ${covered}")
endforeach()
message(STATUS "${name} holds the game in its place and depends on what it needs; unpacked in ${root}")
