# Runs inside `cmake --install`: the parts that depend on the prefix chosen
# then. Every file written here is added to the install manifest.
set(destino "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(TRUCO_EXECUTAVEL "${CMAKE_INSTALL_PREFIX}/${TRUCO_PASTA_JOGO}/truco")
# The menu entry's Exec line quotes a path with reserved characters (a home
# folder with spaces): inside the quotes ", `, $ and \ take a backslash, and
# the entry's string escapes then double every backslash.
set(TRUCO_EXEC "${TRUCO_EXECUTAVEL}")
if(TRUCO_EXEC MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" TRUCO_EXEC "${TRUCO_EXEC}")
  string(REPLACE "\\" "\\\\" TRUCO_EXEC "\"${TRUCO_EXEC}\"")
endif()
string(REPLACE "\\" "\\\\" TRUCO_TRYEXEC "${TRUCO_EXECUTAVEL}")
configure_file("${TRUCO_FONTE_DESKTOP}" "${TRUCO_GERADO_DESKTOP}" @ONLY)
# file(INSTALL) puts DESTDIR in front by itself.
file(INSTALL "${TRUCO_GERADO_DESKTOP}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")

if(NOT TRUCO_INSTALACAO STREQUAL usuario)
  return()
endif()
file(MAKE_DIRECTORY "${destino}/bin")
file(CREATE_LINK "../lib/truco/truco" "${destino}/bin/truco" SYMBOLIC)
message(STATUS "Installing: ${destino}/bin/truco")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destino}/bin/truco")
