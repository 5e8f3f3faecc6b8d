# The drawing libraries of the Windows form: static zlib, libpng, pixman, FreeType, HarfBuzz
# and cairo for mingw-w64, which tools/build-drawing-libs-mingw.sh builds from Debian's sources.
#
# tonquil::drawing_mingw carries their headers (as their pkg-config files name them, so code
# includes <cairo.h>, <ft2build.h> and <hb.h> as on Linux), the archives in link order, the
# Windows system libraries they need and the definition cairo's users need in a static link.
# TONQUIL_DRAWING_LICENCES_DIR is the folder of their licence texts, one folder per library.
set(TONQUIL_DRAWING_PREFIX "" CACHE PATH "Install prefix of the static drawing libraries for mingw")

set(_drawing_archives cairo harfbuzz freetype pixman-1 png16 z)
set(_drawing_paths)
foreach(archive ${_drawing_archives})
  set(_path "${TONQUIL_DRAWING_PREFIX}/lib/lib${archive}.a")
  if(NOT TONQUIL_DRAWING_PREFIX OR NOT EXISTS "${_path}")
    message(FATAL_ERROR "No drawing libraries for Windows in TONQUIL_DRAWING_PREFIX "
                        "('${TONQUIL_DRAWING_PREFIX}'): lib${archive}.a is missing. Build them with "
                        "tools/build-drawing-libs-mingw.sh <folder> and pass <folder>/prefix.")
  endif()
  list(APPEND _drawing_paths "${_path}")
endforeach()

if(NOT EXISTS "${TONQUIL_DRAWING_PREFIX}/libs.txt" OR NOT IS_DIRECTORY "${TONQUIL_DRAWING_PREFIX}/licences")
  message(FATAL_ERROR "TONQUIL_DRAWING_PREFIX ('${TONQUIL_DRAWING_PREFIX}') lacks libs.txt or licences/: "
                      "build it again with tools/build-drawing-libs-mingw.sh")
endif()
# The system libraries a static link needs, as the build recorded them.
file(STRINGS "${TONQUIL_DRAWING_PREFIX}/libs.txt" _drawing_system_libs)

set(_drawing_include "${TONQUIL_DRAWING_PREFIX}/include")
add_library(tonquil::drawing_mingw INTERFACE IMPORTED)
set_target_properties(tonquil::drawing_mingw PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES
    "${_drawing_include}/cairo;${_drawing_include}/freetype2;${_drawing_include}/harfbuzz;${_drawing_include}/pixman-1;${_drawing_include}/libpng16;${_drawing_include}"
  INTERFACE_COMPILE_DEFINITIONS CAIRO_WIN32_STATIC_BUILD
  INTERFACE_LINK_LIBRARIES "${_drawing_paths};${_drawing_system_libs}")

set(TONQUIL_DRAWING_LICENCES_DIR "${TONQUIL_DRAWING_PREFIX}/licences")
