# gzip_file(TARGET SOURCE OUTPUT): compresses SOURCE into OUTPUT as part of the default build,
# the way Debian wants manual pages and changelogs: `gzip -9n`, with no file name and no time
# stamp in the header, so that the same SOURCE always gives the same bytes.
include_guard(GLOBAL)
find_program(TUNEWRIGHT_GZIP gzip REQUIRED)

function(gzip_file target source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${TUNEWRIGHT_GZIP} -9n -c ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${output}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
