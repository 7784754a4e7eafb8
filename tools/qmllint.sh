#!/usr/bin/env bash
# qmllint over every QML layout under app/, against the module info the build
# writes to build/qml (run after a build). Prints each warning; fails when
# there is any.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
qmllint=/usr/lib/qt6/bin/qmllint
shopt -s globstar nullglob
files=("$here"/app/**/*.qml)
if [ ${#files[@]} -eq 0 ]; then
  echo "qmllint: no QML files under app/" >&2
  exit 1
fi
if [ ! -f "$build/qml/Velmo/qmldir" ]; then
  echo "qmllint: $build/qml/Velmo/qmldir missing: build first" >&2
  exit 1
fi
rc=0
out=$(cd "$here" && "$qmllint" -I "$build/qml" "${files[@]#$here/}" 2>&1) || rc=$?
if [ -n "$out" ]; then
  printf '%s\n' "$out"
  warnings=$(printf '%s\n' "$out" | grep -c '^Warning' || true)
  echo "qmllint: $warnings warning(s) in ${#files[@]} files" >&2
  exit 1
fi
if [ $rc -ne 0 ]; then
  echo "qmllint failed (exit $rc)" >&2
  exit 1
fi
echo "qmllint: ${#files[@]} files, no warnings"
