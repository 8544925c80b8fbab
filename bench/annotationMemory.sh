#!/usr/bin/env bash
# Peak memory of beatfile and stscore on a large annotation file: both read
# it as a stream, so the figures should not grow with the file. The file
# holds MEGABYTES (default 20) of annotations, all but one in a thousand of
# them noise marks (not beats), on a record long enough to hold them all (its
# signal file sparse on disk); a second file, 100.ste, holds the same and an
# ST episode (onset, extreme, end) every 100000 annotations, which stscore
# scores against itself; a third, 100.all, holds beats only, which beatfile
# writes to /dev/null, a device that is written through rather than replaced.
# Prints the file sizes, each run's peak resident memory and its time.
#
#   bench/annotationMemory.sh [BUILD_DIR [MEGABYTES]]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
megabytes=${2:-20}
beatfile="$build/beatfile/beatfile"
stscore="$build/stscore/stscore"
for tool in "$beatfile" "$stscore"; do
  [ -x "$tool" ] || { echo "bench: no $(basename "$tool") at $tool (build first)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "bench: needs /usr/bin/time (Debian: apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One word an annotation, 2 bytes: a step of 3 samples, code 14 (noise) or 1 (N).
python3 - "$work" "$megabytes" <<'PY'
import os, struct, sys
folder, megabytes = sys.argv[1], int(sys.argv[2])
count = megabytes * 1024 * 1024 // 2 - 1
noise, normal, step = struct.pack('<H', 14 << 10 | 3), struct.pack('<H', 1 << 10 | 3), 3
with open(os.path.join(folder, '100.atr'), 'wb') as f:
    block = (noise * 999 + normal)
    whole, rest = divmod(count, 1000)
    for _ in range(whole):
        f.write(block)
    f.write(noise * rest)
    f.write(struct.pack('<H', 0))
def mark(text):
    text = text.encode()
    return (struct.pack('<H', 18 << 10 | 3) + struct.pack('<H', 63 << 10 | len(text)) + text +
            b'\0' * (len(text) % 2))
with open(os.path.join(folder, '100.ste'), 'wb') as f:
    block = (noise * 999 + normal) * 100
    episode = mark('(ST0+') + mark('AST0+150') + mark('ST0+)')
    whole, rest = divmod(count, 100000)
    for _ in range(whole):
        f.write(block)
        f.write(episode)
    f.write(noise * rest)
    f.write(struct.pack('<H', 0))
# 100.all: MEGABYTES times 50000 beats and nothing else, for beatfile -o /dev/null, whose
# output (some 30 bytes a beat) goes to a device that cannot be replaced.
with open(os.path.join(folder, '100.all'), 'wb') as f:
    f.write(normal * (megabytes * 50000))
    f.write(struct.pack('<H', 0))
samples = (count + 1) * step + 360
with open(os.path.join(folder, '100.hea'), 'w') as f:
    f.write('100 1 360 %d\n100.dat 16 200 16 0 0 0 0 ECG\n' % samples)
with open(os.path.join(folder, '100.dat'), 'wb') as f:
    f.truncate(samples * 2)
PY

cd "$work"
/usr/bin/time -f '%M %e' -o time.txt "$beatfile" -r 100 -a atr -o 100.qrs
read -r kilobytes seconds <time.txt
printf 'annotation file       %8.1f MB (%d annotations, %d beats)\n' \
  "$(echo "$(stat -c %s 100.atr) / 1048576" | bc -l)" "$(( $(stat -c %s 100.atr) / 2 - 1 ))" \
  "$(wc -l <100.qrs)"
printf 'beatfile peak memory  %8.1f MB\n' "$(echo "$kilobytes / 1024" | bc -l)"
printf 'beatfile time         %8.2f s\n' "$seconds"

/usr/bin/time -f '%M %e' -o time.txt "$beatfile" -r 100 -a all -o /dev/null
read -r kilobytes seconds <time.txt
"$beatfile" -r 100 -a all -t "s$(( megabytes * 50000 * 3 / 100 ))" -o part.qrs
printf 'beats to /dev/null    %8d (about %.1f MB of lines)\n' "$(( megabytes * 50000 ))" \
  "$(echo "$(stat -c %s part.qrs) * 100 / 1048576" | bc -l)"
printf 'beatfile peak memory  %8.1f MB (-o /dev/null)\n' "$(echo "$kilobytes / 1024" | bc -l)"
printf 'beatfile time         %8.2f s (-o /dev/null)\n' "$seconds"
/usr/bin/time -f '%M %e' -o time.txt "$stscore" -r 100 -a ste --test ste -f 0 >score.txt
read -r kilobytes seconds <time.txt
printf 'episode file          %8.1f MB (%s)\n' \
  "$(echo "$(stat -c %s 100.ste) / 1048576" | bc -l)" "$(tail -n 1 score.txt)"
printf 'stscore peak memory   %8.1f MB\n' "$(echo "$kilobytes / 1024" | bc -l)"
printf 'stscore time          %8.2f s\n' "$seconds"
