# Compiles the shipped data files into bin/, next to the programs, so that
# bin/ is a complete installed bar.
set(kiv_data_out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(kiv_data_files)
foreach(pair "characters:characters.txt:kivbar.dat" "chickens:chickens.txt:kivmcr.dat"
             "quotes:quotes.txt:bumper.dat" "sections:kivtxt.txt:kivtxt.dat")
  string(REPLACE ":" ";" parts ${pair})
  list(GET parts 0 kind)
  list(GET parts 1 src)
  list(GET parts 2 out)
  add_custom_command(
    OUTPUT ${kiv_data_out}/${out}
    COMMAND datac ${kind} ${CMAKE_CURRENT_SOURCE_DIR}/${src} ${kiv_data_out}/${out}
    DEPENDS datac ${CMAKE_CURRENT_SOURCE_DIR}/${src}
    COMMENT "Compiling ${out}"
    VERBATIM)
  list(APPEND kiv_data_files ${kiv_data_out}/${out})
endforeach()
add_custom_target(kiv_data ALL DEPENDS ${kiv_data_files})
