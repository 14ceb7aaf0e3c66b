# The lint: clang-tidy with the checks of .clang-tidy over every source of
# the project's own programs (the targets of src, apps and tools), one stamp
# per source. A source is linted again when its object is rebuilt (it, or a
# header it includes, changed) or when .clang-tidy changes. The `lint`
# target is not part of the build: `make test` runs it beside the tests,
# which mostly wait on their programs, so the lint costs little time.
find_program(KIV_CLANG_TIDY clang-tidy REQUIRED)

function(kiv_lint_stamps dir out)
  set(stamps ${${out}})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(bindir DIRECTORY ${dir} PROPERTY BINARY_DIR)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(srcs ${t} SOURCES)
    get_target_property(tdir ${t} SOURCE_DIR)
    foreach(s ${srcs})
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${tdir} NORMALIZE OUTPUT_VARIABLE abs)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${abs} generated)
      if(NOT abs MATCHES "\\.cpp$" OR generated)
        continue()
      endif()
      file(RELATIVE_PATH srel ${CMAKE_SOURCE_DIR} ${abs})
      set(stamp ${CMAKE_BINARY_DIR}/lint/${srel}.stamp)
      if(stamp IN_LIST stamps)
        continue()
      endif()
      cmake_path(GET stamp PARENT_PATH stampdir)
      file(MAKE_DIRECTORY ${stampdir})
      # Where the build puts the source's object: its path from the target's
      # folder, with each ".." written "__".
      file(RELATIVE_PATH rel ${tdir} ${abs})
      string(REPLACE "../" "__/" rel ${rel})
      add_custom_command(OUTPUT ${stamp}
        COMMAND ${KIV_CLANG_TIDY} -p ${CMAKE_BINARY_DIR} --quiet --extra-arg=-Wno-unknown-warning-option ${abs}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${bindir}/CMakeFiles/${t}.dir/${rel}.o ${CMAKE_SOURCE_DIR}/.clang-tidy
        COMMENT "Linting ${srel}"
        VERBATIM)
      list(APPEND stamps ${stamp})
      set_property(GLOBAL APPEND PROPERTY KIV_LINTED_TARGETS ${t})
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    kiv_lint_stamps(${sub} stamps)
  endforeach()
  set(${out} ${stamps} PARENT_SCOPE)
endfunction()

function(kiv_lint_target)
  set(stamps)
  kiv_lint_stamps(${CMAKE_SOURCE_DIR} stamps)
  add_custom_target(lint DEPENDS ${stamps})
  get_property(linted GLOBAL PROPERTY KIV_LINTED_TARGETS)
  list(REMOVE_DUPLICATES linted)
  add_dependencies(lint ${linted})
endfunction()
