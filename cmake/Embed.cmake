# trevolo_embed(TARGET NAMESPACE VAR FILE): builds FILE into TARGET as the byte array
# `NAMESPACE::VAR` (with its size `VAR##Size`, the bytes followed by a 0), regenerated when FILE
# changes.
function(trevolo_embed target namespace var file)
  string(REPLACE "::" "_" stem "${namespace}_${var}")
  set(out ${PROJECT_BINARY_DIR}/generated/embedded/${stem}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DNAMESPACE=${namespace} -DVAR=${var}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${out})
endfunction()
