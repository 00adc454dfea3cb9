# Runs inside `cmake --install`: the parts that depend on the prefix chosen
# then. Every file written here is added to the install manifest.
set(destino "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(TRUCO_EXECUTAVEL "${CMAKE_INSTALL_PREFIX}/lib/truco/truco")
configure_file("${TRUCO_FONTE_DESKTOP}" "${TRUCO_GERADO_DESKTOP}" @ONLY)
file(INSTALL "${TRUCO_GERADO_DESKTOP}" DESTINATION "${destino}/share/applications")

file(MAKE_DIRECTORY "${destino}/bin")
file(CREATE_LINK "../lib/truco/truco" "${destino}/bin/truco" SYMBOLIC)
message(STATUS "Installing: ${destino}/bin/truco")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destino}/bin/truco")
