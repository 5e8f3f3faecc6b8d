# The VST 3 SDK sources come from Debian's juce-modules-source-data package;
# we compile the parts we use into one static library and ship none of them.
set(TONQUIL_VST3_SDK_DIR "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK"
    CACHE PATH "Folder of the VST 3 SDK sources (base, pluginterfaces, public.sdk)")

if(NOT EXISTS "${TONQUIL_VST3_SDK_DIR}/pluginterfaces/base/funknown.h"
   OR NOT EXISTS "${TONQUIL_VST3_SDK_DIR}/public.sdk/source/vst/vstcomponent.cpp")
  message(FATAL_ERROR
    "VST 3 SDK sources not found in ${TONQUIL_VST3_SDK_DIR}. "
    "Install the Debian package juce-modules-source-data "
    "(apt-get install juce-modules-source-data) or set TONQUIL_VST3_SDK_DIR.")
endif()

set(_sdk "${TONQUIL_VST3_SDK_DIR}")
add_library(tonquil_vst3sdk STATIC
  ${_sdk}/base/source/baseiids.cpp
  ${_sdk}/base/source/fbuffer.cpp
  ${_sdk}/base/source/fdebug.cpp
  ${_sdk}/base/source/fobject.cpp
  ${_sdk}/base/source/fstreamer.cpp
  ${_sdk}/base/source/fstring.cpp
  ${_sdk}/base/source/updatehandler.cpp
  ${_sdk}/base/thread/source/flock.cpp
  ${_sdk}/pluginterfaces/base/conststringtable.cpp
  ${_sdk}/pluginterfaces/base/coreiids.cpp
  ${_sdk}/pluginterfaces/base/funknown.cpp
  ${_sdk}/pluginterfaces/base/ustring.cpp
  ${_sdk}/public.sdk/source/common/memorystream.cpp
  ${_sdk}/public.sdk/source/common/pluginview.cpp
  ${_sdk}/public.sdk/source/vst/vstbus.cpp
  ${_sdk}/public.sdk/source/vst/vstcomponent.cpp
  ${_sdk}/public.sdk/source/vst/vstcomponentbase.cpp
  ${_sdk}/public.sdk/source/vst/vsteditcontroller.cpp
  ${_sdk}/public.sdk/source/vst/vstinitiids.cpp
  ${_sdk}/public.sdk/source/vst/vstparameters.cpp
)
target_include_directories(tonquil_vst3sdk SYSTEM PUBLIC "${_sdk}")
target_sources(tonquil_vst3sdk PRIVATE ${PROJECT_SOURCE_DIR}/sdk/gui_iids.cpp)
if(NOT WIN32)
  # A reference count that cannot be read back racily: every link that uses the SDK takes
  # our version of FUnknownPrivate::atomicAdd. (The Windows version returns what its own
  # interlocked add produced.)
  target_sources(tonquil_vst3sdk PRIVATE ${PROJECT_SOURCE_DIR}/sdk/atomic_ref_count.cpp)
  target_link_options(tonquil_vst3sdk INTERFACE
    "LINKER:--wrap=_ZN9Steinberg15FUnknownPrivate9atomicAddERii")
endif()
# RELEASE selects the SDK's shipping configuration in every translation unit alike.
target_compile_definitions(tonquil_vst3sdk PUBLIC RELEASE=1)
target_compile_options(tonquil_vst3sdk PRIVATE -w)
target_link_libraries(tonquil_vst3sdk PUBLIC pthread)

# The SDK's example host objects (HostApplication, HostMessage): for tests only.
add_library(tonquil_vst3sdk_hosting STATIC
  ${_sdk}/public.sdk/source/vst/hosting/hostclasses.cpp
  ${_sdk}/public.sdk/source/vst/hosting/pluginterfacesupport.cpp
)
target_link_libraries(tonquil_vst3sdk_hosting PUBLIC tonquil_vst3sdk)
target_compile_options(tonquil_vst3sdk_hosting PRIVATE -w)
