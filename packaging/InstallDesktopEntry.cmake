# Run by `cmake --install`: writes tunewright.desktop for the prefix being installed to and
# installs it. Expects TUNEWRIGHT_BINDIR, TUNEWRIGHT_DESKTOP_TEMPLATE, TUNEWRIGHT_DESKTOP_STAGING
# and TUNEWRIGHT_APPLICATIONS_DIR; CMAKE_INSTALL_PREFIX is the prefix of this install (DESTDIR
# is applied by file(INSTALL) and never written into the entry).

function(install_dir_path out dir)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
    endif()
endfunction()

# A path as one argument of the entry's Exec key: quoted when it holds a reserved character,
# with `"`, `` ` ``, `$` and `\` escaped inside the quotes, '%' doubled, and every `\` then
# doubled again for the string escaping of the entry's values.
function(desktop_exec_argument out path)
    string(REPLACE "%" "%%" arg "${path}")
    if(arg MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" arg "${arg}")
        set(arg "\"${arg}\"")
    endif()
    string(REPLACE "\\" "\\\\" arg "${arg}")
    set(${out} "${arg}" PARENT_SCOPE)
endfunction()

install_dir_path(bindir "${TUNEWRIGHT_BINDIR}")
install_dir_path(applications "${TUNEWRIGHT_APPLICATIONS_DIR}")
desktop_exec_argument(TUNEWRIGHT_PROGRAM "${bindir}/tunewright")
configure_file("${TUNEWRIGHT_DESKTOP_TEMPLATE}" "${TUNEWRIGHT_DESKTOP_STAGING}/tunewright.desktop"
    @ONLY)
file(INSTALL "${TUNEWRIGHT_DESKTOP_STAGING}/tunewright.desktop" DESTINATION "${applications}")
