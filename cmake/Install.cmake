# What `cmake --install` puts where, in the XDG places under the prefix: the program in bin/, the town's
# content in share/kelmirad (found from the program by a relative way, so the tree can be moved), and the
# files a desktop lists, describes and draws the game with.
set(KEL_APP_ID org.kelmirad.Kelmirad)
set(KEL_RELEASE_DATE 2026-12-24) # the day this version was released, shown by software centres

install(TARGETS kelmirad RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# the QA scripts stay with the sources: the game never reads them
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelmirad PATTERN scripts EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/dist/${KEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/dist/${KEL_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/dist/${KEL_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/${KEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# the icons are drawn from dist/icons/kelmirad.svg by scripts/render-icons and kept in the tree
foreach(size 48 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/dist/icons/kelmirad-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${KEL_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/dist/icons/kelmirad.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KEL_APP_ID}.svg)
