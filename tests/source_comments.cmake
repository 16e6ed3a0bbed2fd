# Comments in the product's sources say what the code does and why, in the
# code's own terms. A comment that gives no reason but a pointer to some
# other document fails this check, with its place.
# Run as: cmake -DROOT=<source dir> -P source_comments.cmake
file(GLOB_RECURSE sources LIST_DIRECTORIES false "${ROOT}/src/*" "${ROOT}/standins/*")
set(found "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "\\.(h|cpp|in|cmake|txt|sql)$")
    continue()
  endif()
  file(STRINGS "${source}" lines REGEX "[Dd]esign")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH where "${ROOT}" "${source}")
    string(STRIP "${line}" line)
    string(APPEND found "  ${where}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Comments that explain the code by pointing elsewhere:\n${found}")
endif()
