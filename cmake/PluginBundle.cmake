# The plug-in itself: Tonquil.vst3/Contents/x86_64-linux/Tonquil.so with Contents/Resources
# beside it, the layout VST 3 hosts look for on Linux; the Windows form is
# Tonquil.vst3/Contents/x86_64-win/Tonquil.vst3.

set(TONQUIL_VENDOR_URL "www.dravlin.example" CACHE STRING
    "The vendor's web address in the factory information: a bare host name, no scheme")
set(TONQUIL_VENDOR_EMAIL "mailto:support@dravlin.example" CACHE STRING
    "The vendor's support address in the factory information, as a mailto URI")
# Both are pasted into C++ string literals, and must leave room for the terminating zero
# in the factory record's fixed fields (256 and 128 characters).
foreach(setting TONQUIL_VENDOR_URL TONQUIL_VENDOR_EMAIL)
  if("${${setting}}" MATCHES "[\"\\\\]" OR "${${setting}}" MATCHES "[\r\n]")
    message(FATAL_ERROR "${setting} may not contain quotes, backslashes or line breaks")
  endif()
endforeach()
string(LENGTH "${TONQUIL_VENDOR_URL}" _url_length)
string(LENGTH "${TONQUIL_VENDOR_EMAIL}" _email_length)
if(_url_length GREATER 255 OR _email_length GREATER 127)
  message(FATAL_ERROR "TONQUIL_VENDOR_URL may have at most 255 characters, TONQUIL_VENDOR_EMAIL at most 127")
endif()
configure_file(${PROJECT_SOURCE_DIR}/controller/vendor_info.h.in
               ${CMAKE_BINARY_DIR}/generated/controller/vendor_info.h @ONLY)

# The factory and the module entry as objects, so that both the shared object and the
# in-process tests contain every one of them.
add_library(tonquil_plugin_objects OBJECT
  ${PROJECT_SOURCE_DIR}/controller/module_init.cpp
  ${PROJECT_SOURCE_DIR}/controller/plugin_factory.cpp
  ${PROJECT_SOURCE_DIR}/sdk/module_entry.cpp
)
target_include_directories(tonquil_plugin_objects PUBLIC ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(tonquil_plugin_objects PUBLIC tonquil_controller tonquil_processor tonquil_sdk tonquil_version)
tonquil_warnings(tonquil_plugin_objects)

set(TONQUIL_BUNDLE_DIR ${CMAKE_BINARY_DIR}/Tonquil.vst3)
add_library(Tonquil MODULE $<TARGET_OBJECTS:tonquil_plugin_objects>)
target_link_libraries(Tonquil PRIVATE tonquil_plugin_objects)

# Resources: what resources/ assembles in the build folder is copied into the bundle at
# every build, so that a changed picture or description reaches it without a relink. Both
# modules find them there, beside their own folder.
add_custom_target(tonquil_bundle_resources ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TONQUIL_BUNDLE_DIR}/Contents/Resources
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TONQUIL_RESOURCES_DIR} ${TONQUIL_BUNDLE_DIR}/Contents/Resources
  VERBATIM)
add_dependencies(tonquil_bundle_resources tonquil_resources)
add_dependencies(Tonquil tonquil_bundle_resources)

if(WIN32)
  # The module definition file names the exports: the module entry and the factory, nothing else.
  target_sources(Tonquil PRIVATE ${PROJECT_SOURCE_DIR}/cmake/exports.def)
  set_target_properties(Tonquil PROPERTIES
    PREFIX ""
    SUFFIX ".vst3"
    OUTPUT_NAME Tonquil
    LIBRARY_OUTPUT_DIRECTORY ${TONQUIL_BUNDLE_DIR}/Contents/x86_64-win
    RUNTIME_OUTPUT_DIRECTORY ${TONQUIL_BUNDLE_DIR}/Contents/x86_64-win)
  target_link_options(Tonquil PRIVATE "LINKER:--no-undefined" "LINKER:--exclude-libs,ALL"
                      $<$<CONFIG:Release>:-s>)
  # No install rule: tools/setup.sh puts the module and the licences of the libraries built
  # into it into the bundle of the Linux form.
  return()
endif()

set_target_properties(Tonquil PROPERTIES
  PREFIX ""
  OUTPUT_NAME Tonquil
  LIBRARY_OUTPUT_DIRECTORY ${TONQUIL_BUNDLE_DIR}/Contents/x86_64-linux)
target_link_options(Tonquil PRIVATE
  "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map"
  "LINKER:--no-undefined"
  "LINKER:--exclude-libs,ALL")
set_property(TARGET Tonquil APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)

# lib/vst3 under the prefix, never a multiarch library folder: that is where Linux hosts look.
install(DIRECTORY ${TONQUIL_BUNDLE_DIR} DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
