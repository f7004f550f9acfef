# Every program carries the project's file version inside its binary, in a form that
# FileVersionText can find in any program file (see common/vostrelcommon.cpp).
function(vostrel_program target)
  target_compile_definitions(${target} PRIVATE
    VOSTREL_FILE_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/common/embeddedversion.cpp)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()
