#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy) over the C++ files this branch
# changes: those changed in the working tree, and those changed by the commits
# since the branch left origin/main (by the last commit when there is no
# origin/main or HEAD is on it, as on a clean clone in CI). A finding fails the run.
#   tidy_changed.sh [BUILD_DIR]    # default ./build, needs compile_commands.json
#   tidy_changed.sh --all [BUILD_DIR]   # every file the build compiles
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
all=0
if [ "${1:-}" = "--all" ]; then all=1; shift; fi
build="$(cd "${1:-$here/build}" && pwd)"
db="$build/compile_commands.json"
if [ ! -f "$db" ]; then
  echo "tidy: $db missing: configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON (tools/setup.sh does)" >&2
  exit 1
fi

# The files the build compiles, relative to the source root.
compiled=$(python3 - "$db" "$here" <<'PY'
import json, os, sys
db, root = sys.argv[1], sys.argv[2] + "/"
for e in json.load(open(db)):
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    if f.startswith(root) and "/build/" not in f[len(root) - 1:]:
        print(f[len(root):])
PY
)

if [ $all -eq 1 ]; then
  changed=$compiled
else
  base=""
  if git rev-parse -q --verify origin/main >/dev/null; then base=$(git merge-base HEAD origin/main); fi
  # On main itself (a clean clone in CI) the branch point is HEAD: check the last commit.
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    if git rev-parse -q --verify HEAD~1 >/dev/null; then base=HEAD~1; else base=$(git hash-object -t tree /dev/null); fi
  fi
  changed=$( { git diff --name-only "$base" --; git ls-files --others --exclude-standard; } | sort -u)
fi

# The changed sources, and the source beside each changed header.
files=()
while read -r f; do
  [ -n "$f" ] || continue
  [[ "$f" == *.h ]] && f="${f%.h}.cpp"
  [ -f "$f" ] && grep -qxF "$f" <<<"$compiled" && files+=("$f")
done < <(grep -E '\.(cpp|h)$' <<<"$changed" | sort -u || true)
[ ${#files[@]} -eq 0 ] || mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
# Findings in headers count only for the changed ones (all of ours with --all).
if [ $all -eq 1 ]; then
  header_filter="^$here/(engine|app|tests|tools)/"
else
  headers=$(grep -E '\.h$' <<<"$changed" | sed 's/[.]/\\./g' | paste -sd'|' || true)
  header_filter="^$here/(${headers:-\$^})\$"
fi

if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no changed C++ files the build compiles"
  exit 0
fi
echo "tidy: ${#files[@]} file(s)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
rc=0
printf '%s\n' "${files[@]}" | xargs -P "${TIDY_JOBS:-8}" -n 1 \
  clang-tidy -p "$build" --quiet --header-filter="$header_filter" >"$log" 2>&1 || rc=$?
# clang-tidy prints its suppressed-warnings summary on stderr; keep the findings.
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' "$log" || true
if [ $rc -ne 0 ]; then
  echo "tidy: findings above fail the run" >&2
  exit 1
fi
echo "tidy: clean"
