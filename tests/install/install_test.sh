#!/usr/bin/env bash
# Installed into a staging folder as a package would be (DESTDIR), the
# command runs from there on a home of its own, its manual page renders and
# its completion scripts load.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr/local >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
prefix="$work/stage/usr/local"
tagwright="$prefix/bin/tagwright"
[ -x "$tagwright" ] || fail "no $tagwright"

# Nothing installed may find its libraries in the build folder.
for file in "$prefix"/lib/tagwright/*; do
  if readelf -d "$file" | grep -E "R(UN)?PATH" | grep -qF "$build"; then fail "$file looks in $build for libraries"; fi
done

# From the installed tree, with the build folder's libraries out of reach.
home="$work/home"
env -u TAGWRIGHT_HOME -u LD_LIBRARY_PATH "$tagwright" --home "$home" init --demo >"$work/init.log" 2>&1 ||
  { cat "$work/init.log"; fail "init --demo"; }
tags=$(env -u TAGWRIGHT_HOME "$tagwright" --home "$home" recognize "Acme Ltd wrote") || fail "recognize"
grep -qxF "$(printf '1\t8\tAcme Ltd')" <<<"$tags" || fail "recognize printed: $tags"
# Without --home, the home is under XDG_DATA_HOME.
env -u TAGWRIGHT_HOME XDG_DATA_HOME="$work/data" "$tagwright" init >/dev/null || fail "init without --home"
[ -f "$work/data/tagwright/Lists/AccountsTagKV.xml" ] || fail "no default home under XDG_DATA_HOME"

page="$prefix/share/man/man1/tagwright.1"
[ -f "$page" ] || fail "no manual page"
if command -v man >/dev/null; then
  rendered=$(MANWIDTH=80 man -l "$page" 2>"$work/man.err") || { cat "$work/man.err"; fail "man -l"; }
else
  rendered=$(groff -man -Tutf8 -ww -z "$page" 2>&1 && groff -man -Tutf8 "$page") || fail "groff"
fi
for expected in "tagwright recognize" "--home" "EXIT STATUS" "Example:"; do
  grep -qF -- "$expected" <<<"$rendered" || fail "the manual page lacks \"$expected\""
done

completion="$prefix/share/bash-completion/completions/tagwright"
bash -c "source '$completion' && complete -p tagwright" >/dev/null || fail "bash completion does not load"
offered=$(bash -c "source '$completion'; COMP_WORDS=(tagwright --home /x lists ''); COMP_CWORD=4; _tagwright;
                   echo \"\${COMPREPLY[*]}\"")
for word in promote set-database --json; do
  grep -qw -- "$word" <<<"$offered" || fail "bash completion after 'lists' offers: $offered"
done
zsh_completion="$prefix/share/zsh/site-functions/_tagwright"
[ -f "$zsh_completion" ] || fail "no zsh completion"
if command -v zsh >/dev/null; then
  zsh -c "autoload -Uz compinit && compinit -u -d '$work/zcompdump' && fpath=('${zsh_completion%/*}' \$fpath) &&
          autoload -Uz _tagwright && whence -w _tagwright" >/dev/null || fail "zsh completion does not load"
fi
echo "installed command, manual page and completion all work"
