#!/usr/bin/env bash
# The manual page vantorra.6, made from the game's own --help text so that
# the two never disagree, gzipped as Debian packages want it.
#   packaging/make-manpage.sh GAME_BINARY VERSION OUT.6.gz
set -euo pipefail
game=${1:?usage: make-manpage.sh GAME_BINARY VERSION OUT.6.gz}
version=${2:?usage: make-manpage.sh GAME_BINARY VERSION OUT.6.gz}
out=${3:?usage: make-manpage.sh GAME_BINARY VERSION OUT.6.gz}
help=$("$game" --help)
# roff: a leading dot or quote starts a request, a backslash escapes and a
# plain hyphen may be typeset as a dash.
esc() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }
{
    echo ".TH VANTORRA 6 \"\" \"Vantorra $version\" \"Games\""
    echo ".SH NAME"
    echo "vantorra \\- 2D action platformer demo: a cook, a pizzeria and a butcher's shop"
    echo ".SH SYNOPSIS"
    echo ".B vantorra"
    echo "[\\fIoptions\\fR]"
    echo ".SH DESCRIPTION"
    echo "Run, jump, sprint, slap and body\\-slam through a five\\-room tutorial and a"
    echo "twelve\\-room butcher's shop while the butcher hunts you. Plays with a"
    echo "keyboard, a gamepad or touch controls; keys are rebound in the game's"
    echo "options."
    echo ".SH OPTIONS"
    # Each option line of the help: two spaces, the option and its argument,
    # then two or more spaces and what it does.
    printf '%s\n' "$help" | sed -n 's/^  \(-[^ ]*\)\( [A-Z][A-Z]*\)\{0,1\}  *\(.*\)$/\1|\2|\3/p' |
        while IFS='|' read -r opt arg what; do
            echo ".TP"
            if [ -n "$arg" ]; then
                printf '\\fB%s\\fR \\fI%s\\fR\n' "$(printf '%s' "$opt" | esc)" "${arg# }"
            else
                printf '.B %s\n' "$(printf '%s' "$opt" | esc)"
            fi
            printf '%s\n' "$what" | esc
        done
    echo ".SH FILES"
    echo ".TP"
    echo ".I ~/.local/share/Vantorra/Vantorra/saveDataVT.ini"
    echo "Settings, key bindings and trophies (another folder with \\fB\\-\\-data\\-dir\\fR)."
    echo ".TP"
    echo ".I ~/.local/share/Vantorra/Vantorra/touch.ini"
    echo "The layout of the on\\-screen touch controls."
    echo ".TP"
    echo ".I /usr/share/vantorra/data"
    echo "The game's rooms, pictures, sounds and music."
    echo ".SH ENVIRONMENT"
    echo ".TP"
    echo ".B VANTORRA_DATA"
    echo "A folder of game data to use instead of the installed one."
    echo ".SH COPYRIGHT"
    echo "The game's code is under the MIT licence, its art, sound and levels under"
    echo "Creative Commons Attribution 4.0; see"
    echo ".IR /usr/share/doc/vantorra/copyright ."
} > "$out.tmp"
gzip -9nc "$out.tmp" > "$out"
rm -f "$out.tmp"
