# Installs the build into a staging folder and checks that the desktop learns the file types of
# KXAuthor from it: the program, its .desktop file naming both MIME types, and the MIME package
# with the globs of .kxa and .kxb, which the desktop's MIME database accepts.
#   cmake -DBUILD_DIR=... -DSTAGE=... -P check_install.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${STAGE}"
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr/local
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(prefix "${STAGE}/usr/local")
foreach(file bin/KXAuthor bin/supecer1815.gif share/applications/jp.tavrin.KXAuthor.desktop
             share/mime/packages/jp.tavrin.KXAuthor.xml)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ "${prefix}/share/applications/jp.tavrin.KXAuthor.desktop" desktop)
if(NOT desktop MATCHES "MimeType=application/x-kxauthor-document;application/x-kxauthor-parts;"
   OR NOT desktop MATCHES "\nExec=env LANG=ja_JP.UTF-8 KXAuthor %f\n")
  message(FATAL_ERROR "the .desktop file does not open both file types")
endif()
find_program(UPDATE_MIME update-mime-database)
if(UPDATE_MIME)
  execute_process(COMMAND ${UPDATE_MIME} "${prefix}/share/mime" RESULT_VARIABLE result
                  ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR errors MATCHES "rror")
    message(FATAL_ERROR "the MIME package was refused: ${errors}")
  endif()
  file(READ "${prefix}/share/mime/globs2" globs)
  if(NOT globs MATCHES "application/x-kxauthor-document:\\*\\.kxa"
     OR NOT globs MATCHES "application/x-kxauthor-parts:\\*\\.kxb")
    message(FATAL_ERROR "the globs of .kxa and .kxb are not known: ${globs}")
  endif()
endif()
file(REMOVE_RECURSE "${STAGE}")
