#!/usr/bin/env bash
# One step of the install tests, on a tree that "cmake --install" lays out inside the build tree.
#
#   install_check.sh install  BUILD ROOT            installs BUILD into ROOT/usr/local, afresh
#   install_check.sh tree     BUILD ROOT EXPECTED   ROOT holds exactly the files EXPECTED lists
#   install_check.sh desktop  BUILD ROOT            the menu entry passes desktop-file-validate
#   install_check.sh metainfo BUILD ROOT            the AppStream file, alone and with the tree
#   install_check.sh manual   BUILD ROOT            the manual pages format without a warning
#   install_check.sh options  BUILD ROOT            each manual page names the options, and only
#                                                   those, that its program's --help lists
#   install_check.sh package  BUILD ROOT EXPECTED VERSION
#                                                   CPack's Debian package, built beside ROOT,
#                                                   holds the same files under /usr
#   install_check.sh lintian  BUILD ROOT VERSION    lintian finds no error or warning in it
# CMAKE and CPACK name the tools the build was configured with (cmake and cpack by default).
set -euo pipefail
step=$1 build=$2 root=$3
prefix=$root/usr/local

# Every file the pattern matches, failing when there is none.
files() {
    local matches=()
    shopt -s nullglob
    matches=($1)
    shopt -u nullglob
    [[ ${#matches[@]} -gt 0 ]] || { echo "nothing installed as $1" >&2; return 1; }
    printf '%s\n' "${matches[@]}"
}

# Builds CPack's Debian package into the folder $1, afresh, and prints its path.
make_package() {
    local output=$1 version=$2 package
    rm -rf "$output"
    "${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$output" >/dev/null
    package=$output/contoura_${version}_$(dpkg --print-architecture).deb
    [[ -f $package ]] || { echo "no $package; CPack wrote: $(ls "$output")" >&2; return 1; }
    printf '%s\n' "$package"
}

case $step in
    install)
        # Outside ROOT nothing changes: DESTDIR puts every path under it.
        rm -rf "$root"
        DESTDIR=$root "${CMAKE:-cmake}" --install "$build" --prefix /usr/local >/dev/null
        ;;
    tree)
        expected=$4
        actual=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
        if ! diff -u <(LC_ALL=C sort "$expected") <(printf '%s\n' "$actual"); then
            echo "the install tree differs from $expected (- expected, + installed)" >&2
            exit 1
        fi
        for program in "$prefix"/bin/*; do
            file -b "$program" | grep -q '^ELF .* executable' ||
                { echo "$program is not an executable: $(file -b "$program")" >&2; exit 1; }
            [[ -x $program ]] || { echo "$program is not executable" >&2; exit 1; }
            # Installed programs must not look for libraries in the build tree.
            if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
                echo "$program keeps a library path into the build tree" >&2
                exit 1
            fi
        done
        ;;
    desktop)
        for entry in $(files "$prefix/share/applications/*.desktop"); do
            # desktop-file-validate exits 0 on warnings: any output fails the check.
            report=$(desktop-file-validate "$entry" 2>&1) || { echo "$report" >&2; exit 1; }
            [[ -z $report ]] || { echo "$report" >&2; exit 1; }
            # What it starts and shows must be what was installed beside it.
            program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
            [[ -x $prefix/bin/$program ]] || { echo "Exec names $program, not installed" >&2; exit 1; }
            # A dock matches the running window's class to the entry by StartupWMClass; the
            # program names its windows after itself.
            window_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
            [[ $window_class == "$program" ]] ||
                { echo "StartupWMClass is '$window_class', not the program's name $program" >&2; exit 1; }
            icon=$(sed -n 's/^Icon=//p' "$entry")
            for size in 16 24 32 48 64 128 256; do
                [[ -f $prefix/share/icons/hicolor/${size}x$size/apps/$icon.png ]] ||
                    { echo "Icon names $icon, not installed at $size px" >&2; exit 1; }
            done
            [[ -f $prefix/share/icons/hicolor/scalable/apps/$icon.svg ]] ||
                { echo "Icon names $icon, not installed as a scalable icon" >&2; exit 1; }
        done
        ;;
    metainfo)
        for metainfo in $(files "$prefix/share/metainfo/*.metainfo.xml"); do
            appstreamcli validate --no-net "$metainfo"
        done
        # The tree as a whole: the launchable's desktop entry and the icons it names are there.
        appstreamcli validate-tree --no-net "$prefix"
        ;;
    manual)
        for page in $(files "$prefix/share/man/man1/*.1.gz"); do
            gzip -t "$page"
            warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
            [[ -z $warnings ]] || { echo "$page: $warnings" >&2; exit 1; }
        done
        ;;
    options)
        # Words that begin with one or two dashes and a letter: "-o", "--format", not "-".
        options() {
            grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' |
                grep -oE -- '--?[[:alpha:]][[:alnum:]-]*' | LC_ALL=C sort -u
        }
        for page in $(files "$prefix/share/man/man1/*.1.gz"); do
            program=$prefix/bin/$(basename "$page" .1.gz)
            # roff writes a dash to keep as \-; a --help that opened a window instead ends in
            # a minute.
            if ! diff -u <(timeout 60 "$program" --help | options) <(zcat "$page" | sed 's/\\-/-/g' | options); then
                echo "$page and $(basename "$program") --help name other options (- help, + page)" >&2
                exit 1
            fi
        done
        ;;
    package)
        expected=$4 version=$5
        output=$root-package
        package=$(make_package "$output" "$version")
        actual=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | LC_ALL=C sort)
        if ! diff -u <(sed 's|^|./usr/|' "$expected" | LC_ALL=C sort) <(printf '%s\n' "$actual"); then
            echo "the package's files differ from $expected (- expected, + packaged)" >&2
            exit 1
        fi
        [[ $(dpkg-deb --field "$package" Package) == contoura ]]
        [[ $(dpkg-deb --field "$package" Version) == "$version" ]]
        depends=$(dpkg-deb --field "$package" Depends)
        # The Qt libraries come from dpkg-shlibdeps; the plugins, which nothing links, by hand.
        for dependency in libqt6widgets6 libc6 qt6-image-formats-plugins; do
            [[ ", $depends," == *", $dependency"[\ ,]* ]] ||
                { echo "Depends lacks $dependency: $depends" >&2; exit 1; }
        done
        rm -rf "$output"
        ;;
    lintian)
        version=$4
        output=$root-lintian
        package=$(make_package "$output" "$version")
        # Errors and warnings fail; the informational tags that only a hardened build (scripts/
        # package builds with dpkg-buildflags) clears are shown, not counted.
        report=$(lintian --pedantic -E -I "$package" 2>/dev/null || true)
        rm -rf "$output"
        [[ -n $report ]] && echo "$report"
        if grep -qE '^[EW]: ' <<<"$report"; then
            echo "lintian finds errors or warnings in the package" >&2
            exit 1
        fi
        ;;
    *)
        echo "usage: install_check.sh install|tree|desktop|metainfo|manual|options|package|lintian BUILD ROOT ..." >&2
        exit 2
        ;;
esac
