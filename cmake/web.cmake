# The browser build: the same engine, platform side and game, compiled by Debian's emscripten
# against the libraries scripts/web-deps builds into its cache (that prefix is given as
# CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH). scripts/web runs it and assembles the site; the
# pictures, layouts, sounds and databases come from the desktop build's resources. The libraries
# were found as for the desktop (pkg-config and CMake files in that prefix).

# A page runs on one thread: nothing here links the threads library (see docs/WEB.md).
add_library(Threads::Threads INTERFACE IMPORTED)
add_compile_definitions(ASIO_DISABLE_STD_ALIGNED_ALLOC)
# The engine's classes overload init() by design (create(...) calls the matching one); EM_ASM
# blocks name their arguments $0, $1.
add_compile_options(-Wno-overloaded-virtual -Wno-dollar-in-identifier-extension)

# The service without sockets, for the game's own tournament service.
file(GLOB SERVICE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/server/service/*.cpp)
add_library(quillory_server STATIC ${SERVICE_SOURCES})
target_include_directories(quillory_server PUBLIC ${CMAKE_SOURCE_DIR}/server)
target_compile_definitions(quillory_server PUBLIC ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(quillory_server PUBLIC quillory_protocol PRIVATE SQLite::SQLite3)
# The site takes its resources from the desktop build (scripts/web builds them there first).
add_custom_target(quillory_resources)

# The program as a page's script (quillory.js and quillory.wasm), once the game is defined.
function(quillory_web_program)
  set_target_properties(quillory PROPERTIES SUFFIX ".js")
  # CMake would mangle the '$' of these names; a response file keeps them whole. SDL_mixer calls
  # autoResumeAudioContext, which emcc adds only for its own SDL port.
  file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
  target_link_options(quillory PRIVATE
    "@${CMAKE_BINARY_DIR}/web-link.rsp"
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINVOKE_RUN=0
    -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,ENV,callMain,UTF8ToString,addRunDependency,removeRunDependency
    -sEXPORTED_FUNCTIONS=_main,_quillory_picture_folders,_quillory_command,_quillory_page_hidden,_quillory_page_shown,_quillory_file_coming,_quillory_file_arrived
    -lidbfs.js)
endfunction()
