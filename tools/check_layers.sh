#!/usr/bin/env bash
# Fails when a file of the program includes one that stands on a higher floor.
# A file may include files of its own floor and of the floors below it.
#
# Floors, lowest first (a path is on the floor of its first matching prefix):
#   0  engine/                 scene tree, clock, tweens, coroutines, packs, RPCs
#   1  app/globals/            the services; app/AppOptions.h and app/ScenePaths.h,
#                              plain names the services and everything above share
#   2  app/Main.h              the root's interface: the services it holds, page
#                              changes, alerts; what the floors above call on it
#   3  app/controllers/ app/collections/ app/scene/ app/statistics/ app/settings/
#                              match flow, scene data, statistics, settings logic
#   4  app/ui/ (Theme.h, components/, mirrors/), app/home/
#                              shared components and the home cards' pieces
#   5  app/ui/pages/ app/players/
#                              the pages and the player pages' base
#   6  app/                    the root's implementation and the program's start
#                              (Main.cpp, AppInstance, AppWindow, InputHold, main.cpp)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

floors='
0 engine/
1 app/globals/
1 app/AppOptions.h
1 app/ScenePaths.h
2 app/Main.h
3 app/controllers/
3 app/collections/
3 app/scene/
3 app/statistics/
3 app/settings/
4 app/ui/components/
4 app/ui/mirrors/
4 app/ui/Theme.h
4 app/home/
5 app/ui/pages/
5 app/players/
6 app/
'

# Known upward includes in files that are being reworked elsewhere; each goes
# once its file is mended. "file -> included file".
exceptions='
'

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"(app|engine)/' engine app --include='*.h' --include='*.cpp' |
  awk -v floors="$floors" -v exceptions="$exceptions" '
    BEGIN {
      n = split(floors, lines, "\n")
      for (i = 1; i <= n; i++) if (split(lines[i], f, " ") == 2) { prefix[++np] = f[2]; level[np] = f[1] }
      n = split(exceptions, lines, "\n")
      for (i = 1; i <= n; i++) if (lines[i] !~ /^#/ && lines[i] ~ / -> /) { known[lines[i]] = 1; ++nk }
    }
    function floor_of(path,   i) {
      for (i = 1; i <= np; i++) if (index(path, prefix[i]) == 1) return level[i]
      return -1
    }
    {
      split($0, p, ":"); file = p[1]; line = p[2]
      match($0, /"[^"]+"/); target = substr($0, RSTART + 1, RLENGTH - 2)
      ++checked
      a = floor_of(file); b = floor_of(target)
      if (a < 0) { print file ": on no floor"; ++bad; next }
      if (b <= a) next
      pair = file " -> " target
      if (pair in known) { seen[pair] = 1; next }
      printf "%s:%s includes %s (floor %d includes floor %d)\n", file, line, target, a, b
      ++bad
    }
    END {
      for (k in known) if (!(k in seen)) print "note: the known exception \"" k "\" no longer occurs; drop it"
      if (bad) { printf "layers: %d upward include(s) of %d\n", bad, checked; exit 1 }
      printf "layers: %d includes checked, each on its floor or below (%d known exception(s))\n", checked, nk
    }'
