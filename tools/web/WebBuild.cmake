# The show in a web browser: the show's libraries compiled to WebAssembly with emscripten, drawing with WebGL 2
# and playing through Web Audio, its data/ packed beside it. What differs from the desktop is a folder: the
# browser's back-ends (source/platform/web/, source/app/web/) stand in for the desktop's (SDL audio and WAV
# decoding, FFTW, Assimp, epoxy, the GTK launcher), and the program's entry point is source/demo/WebMain.cpp
# (source/CMakeLists.txt chooses them). The assets come from the desktop build's generator, which
# scripts/build-web runs first.

set(EMBERFALL_DATA_DIR ${CMAKE_SOURCE_DIR}/data)

# Header-only libraries from Debian's packages, seen through a folder of their own so the compiler never
# meets the host's C library headers in /usr/include.
set(WEB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WEB_INCLUDE_DIR})
foreach(header glm stb kissfft tiny_obj_loader.h)
    if(NOT EXISTS /usr/include/${header})
        message(FATAL_ERROR "/usr/include/${header} is missing: scripts/build-web installs it")
    endif()
    file(CREATE_LINK /usr/include/${header} ${WEB_INCLUDE_DIR}/${header} SYMBOLIC)
endforeach()

add_subdirectory(${CMAKE_SOURCE_DIR}/source ${CMAKE_BINARY_DIR}/source)
target_include_directories(emberfall_options SYSTEM INTERFACE ${WEB_INCLUDE_DIR} ${WEB_INCLUDE_DIR}/stb)

add_executable(emberfall ${CMAKE_SOURCE_DIR}/source/demo/WebMain.cpp)
target_link_libraries(emberfall PRIVATE engine)
set_target_properties(emberfall PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)

# The packed data: every generated file and shader the show reads, but the music as Ogg Vorbis (decoded by
# the browser; a sixteenth of the WAV's size, and its spectrum close to the WAV's: README, "The show in a web
# browser") in place of the WAV, and nothing the desktop alone uses. The page fetches the package
# gzip-compressed and unpacks it itself, with the browser's own decompression.
set(WEB_DATA_DIR ${CMAKE_BINARY_DIR}/data-web)
file(GLOB_RECURSE WEB_DATA_FILES CONFIGURE_DEPENDS ${EMBERFALL_DATA_DIR}/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data-web.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_DATA_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${EMBERFALL_DATA_DIR} ${WEB_DATA_DIR}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${WEB_DATA_DIR}/music.wav ${WEB_DATA_DIR}/launcherBanner.bmp
    COMMAND oggenc --quiet --quality 2 -o ${WEB_DATA_DIR}/music.ogg ${EMBERFALL_DATA_DIR}/music.wav
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/data-web.stamp
    DEPENDS ${WEB_DATA_FILES}
    COMMENT "Packing data/ for the browser, the music as Ogg Vorbis"
    VERBATIM)
add_custom_target(web-data DEPENDS ${CMAKE_BINARY_DIR}/data-web.stamp)
add_dependencies(emberfall web-data)

target_link_options(emberfall PRIVATE
    -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sMAXIMUM_MEMORY=4GB
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_EmberfallStartError']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall','HEAPF32']"
    --preload-file ${WEB_DATA_DIR}@/data)
# What the page fetches in place of emberfall.data: the same bytes, gzip-compressed (a fifth of the size).
add_custom_command(TARGET emberfall POST_BUILD
    COMMAND gzip -9 --force ${CMAKE_BINARY_DIR}/site/emberfall.data
    VERBATIM)

# The page, its script and the loading picture the page shows before the show starts.
set(WEB_PAGE_FILES ${CMAKE_CURRENT_LIST_DIR}/index.html ${CMAKE_CURRENT_LIST_DIR}/emberfall-page.js
    ${EMBERFALL_DATA_DIR}/loading.jpg)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site-page.stamp
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_FILES} ${CMAKE_BINARY_DIR}/site/
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site-page.stamp
    DEPENDS ${WEB_PAGE_FILES}
    VERBATIM)
add_custom_target(web-page ALL DEPENDS ${CMAKE_BINARY_DIR}/site-page.stamp)
