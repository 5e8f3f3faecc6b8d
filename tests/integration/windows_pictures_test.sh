#!/usr/bin/env bash
# windows_pictures_test.sh <linux-build> <windows-pictures> <linux-pictures> <zoom> <scale> <take-clock>:
# draws every scene with the Linux build's render tool and module, as the test before this one
# drew them with the Windows module under wine (the same zoom, content scale, take clock and
# time zone), then compares each pair pixel by pixel. Reports for each scene the share of
# pixels that differ by more than 2 levels in any channel; fails when any pixel does, when a
# scene is missing on either side, or when the Linux build is not there.
set -euo pipefail
linux_build=$1 windows_pictures=$2 linux_pictures=$3 zoom=$4 scale=$5 take_clock=$6

render=$linux_build/tools/render/tonquil-render
diff_tool=$linux_build/tools/render/tonquil-picture-diff
module=$linux_build/Tonquil.vst3/Contents/x86_64-linux/Tonquil.so
if [[ -z $linux_build ]]; then
  echo "no Linux build to compare with: configure with -DTONQUIL_LINUX_BUILD_DIR=<a Linux build folder with the tests> (tools/run-tests.sh passes build/tests)" >&2
  exit 1
fi
for file in "$render" "$diff_tool" "$module"; do
  [[ -f $file ]] || { echo "the Linux build $linux_build lacks $file: build it first" >&2; exit 1; }
done

rm -rf "$linux_pictures"
mkdir -p "$linux_pictures"
TZ=UTC "$render" --plugin "$module" --out "$linux_pictures" --zoom "$zoom" --scale "$scale" \
  --scene all --take-clock "$take_clock" >/dev/null

status=0
shopt -s nullglob
for windows in "$windows_pictures"/*.png; do
  [[ -f $linux_pictures/$(basename "$windows") ]] || { echo "only Windows drew $(basename "$windows")" >&2; status=1; }
done
count=0
printf '%-28s %10s %12s\n' scene share "pixels"
for linux in "$linux_pictures"/*.png; do
  name=$(basename "$linux" .png)
  windows=$windows_pictures/$name.png
  count=$((count + 1))
  if [[ ! -f $windows ]]; then
    echo "Windows did not draw $name" >&2
    status=1
    continue
  fi
  # The differing pixels in red, for a look: <linux-pictures>/<scene>.difference.png.
  output=$("$diff_tool" "$linux" "$windows" --tolerance 2 --difference "$linux_pictures/$name.difference.png") || true
  read -r share differing total <<<"${output:-? ? ?}"
  printf '%-28s %10s %12s\n' "$name" "$share" "$differing/$total"
  [[ $differing == 0 ]] || status=1
done
(( count > 0 )) || { echo "the Linux render drew nothing" >&2; exit 1; }
exit $status
