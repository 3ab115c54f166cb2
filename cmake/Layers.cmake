# Every layer is a target that exposes its own headers only. The project root is never an
# include folder: each target gets a folder of its own in the build tree that holds links to
# exactly the headers it lists, under their layer's folder name ("vcl/Files.h"). A target sees
# the headers of the targets it links and no others, so an include the wrong way across the
# layers ("controls/" including "app/", "winapi/" including "vcl/") fails to compile.
#
#   lumacrest_headers(TARGET FOLDER HEADER...)
function(lumacrest_headers target folder)
  set(dir ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/${folder})
  foreach(header IN LISTS ARGN)
    set(source ${PROJECT_SOURCE_DIR}/${folder}/${header})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${target}: no header ${folder}/${header}")
    endif()
    file(CREATE_LINK ${source} ${dir}/${folder}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
