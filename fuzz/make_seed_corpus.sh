#!/usr/bin/env bash
# Makes the seed corpus of every fuzz target (fuzz/corpus/NAME/) from the
# sample data that `build/quillondra-datagen` writes, plus the PNG suite in
# tests/fixtures. Large files are cut down (a movie's first packets, pictures
# and sounds made small with ffmpeg) so that every seed is a few kilobytes.
#   fuzz/make_seed_corpus.sh [DATA_DIR]     (default build/data)
# Run it again when the data formats change; the seeds are kept in git.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
data=${1:-$root/build/data}
kpz=${KPZ:-$root/build/kpz}
corpus=$here/corpus
[ -d "$data/adv" ] || { echo "make_seed_corpus.sh: no sample data in $data (make data)" >&2; exit 2; }
command -v ffmpeg >/dev/null || { echo "make_seed_corpus.sh: ffmpeg is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$corpus"
mkdir -p "$corpus"/{story_script,utf8_script,name_file,stage_files,save_files,picture,sound,midi,movie,archive_reader,port_settings,read_marks}

ff() { ffmpeg -nostdin -loglevel error -y "$@"; }

# Story scripts: every script of the sample data.
for f in "$data"/adv/scn/*.txt "$data"/adv/gly/*.txt; do
  cp "$f" "$corpus/story_script/$(basename "$(dirname "$f")")_$(basename "$f")"
done

# UTF-8 scripts (the target puts the byte-order mark before them): the main
# scenes converted.
for f in "$data"/adv/scn/*.txt; do
  iconv -f CP932 -t UTF-8 "$f" >"$corpus/utf8_script/$(basename "$f")"
done

# Scene and gallery name files.
for n in 0 1 10 100; do cp "$data/adv/firstload$n" "$corpus/name_file/firstload$n"; done
for n in 1 19 54; do cp "$data/adv/set/gly/g_load$n" "$corpus/name_file/g_load$n"; done
printf 's0.txt\r\n' >"$corpus/name_file/crlf"
printf 'set/gly/x.txt\xffrest' >"$corpus/name_file/end_byte"

# Stage files: each map, a zero byte, its settings.
for n in $(seq 0 9); do
  { cat "$data/map/MAP$n.txt"; printf '\0'; cat "$data/map/setting/setting$n.txt"; } >"$corpus/stage_files/stage$n"
done

# Save files: flags, two lengths, setting.dat, save00.dat, HiScore.dat.
le32() { for v in "$@"; do printf "\\x$(printf %02x $((v & 255)))\\x$(printf %02x $(((v >> 8) & 255)))\\x$(printf %02x $(((v >> 16) & 255)))\\x$(printf %02x $(((v >> 24) & 255)))"; done; }
save_seed() {  # name flags settings_bytes progress|- scores...
  local name=$1 flags=$2 settings=$3 progress=$4
  shift 4
  {
    printf "\\x$(printf %02x "$flags")\\x$(printf %02x "$(printf "$settings" | wc -c)")"
    [ "$progress" = - ] && printf '\x00' || printf '\x04'
    printf "$settings"
    [ "$progress" = - ] || le32 "$progress"
    le32 "$@"
  } >"$corpus/save_files/$name"
}
save_seed first_run 0 '' -
save_seed defaults 7 '\x00\x00\x00\x00' 0 0 0 0 0 0 0 0 0 0 0
save_seed played 7 '\x01\x00\x01\x07' 4 500 300 300 0 0 0 0 0 0 0
save_seed finished 15 '\x00\x01\x00\x00' 10 90000 70000 2000 1000 900 800 700 600 500 1
save_seed unsorted 7 '\x00\x00\x00\x00' 3 5 9 1 7 3 8 2 6 4 0
save_seed short_files 7 '\x01\x01' 2 70 60

# Pictures: small ones of the sample data as they are, a background made
# small (JPEG), the BMPs, and the PNG suite.
for f in 1.png g01.png g02.png opt_s01.png yajirushi.bmp; do cp "$data/gra/$f" "$corpus/picture/$f"; done
cp "$data/adv/bar/star_s.bmp" "$corpus/picture/star_s.bmp"
ff -i "$data/adv/bg/memory.jpg" -vf scale=40:30 -q:v 4 "$corpus/picture/memory_small.jpg"
ff -i "$data/adv/bar/defaut01.bmp" -vf scale=24:8 "$corpus/picture/defaut01_small.bmp"
cp "$root"/tests/fixtures/pngsuite/*.png "$corpus/picture/"

# Sounds: the smallest Ogg Vorbis sounds, one cut short, and WAVE files of
# several kinds made from one of them.
for f in em_w.ogg grelp_w.ogg; do cp "$data/sound/$f" "$corpus/sound/$f"; done
ff -i "$data/sound/grelp_d.ogg" -t 0.05 -c:a libvorbis -ar 22050 -ac 1 "$corpus/sound/grelp_d_short.ogg" ||
  head -c 4096 "$data/sound/grelp_d.ogg" >"$corpus/sound/grelp_d_short.ogg"
ff -i "$data/sound/em_w.ogg" -t 0.05 -ar 11025 -ac 1 -c:a pcm_u8 "$corpus/sound/em_w_u8_mono.wav"
ff -i "$data/sound/em_w.ogg" -t 0.03 -ar 22050 -ac 2 -c:a pcm_s16le "$corpus/sound/em_w_s16.wav"
ff -i "$data/sound/em_w.ogg" -t 0.02 -ar 8000 -ac 1 -c:a pcm_s24le "$corpus/sound/em_w_s24.wav"
ff -i "$data/sound/em_w.ogg" -t 0.02 -ar 8000 -ac 1 -c:a pcm_f32le "$corpus/sound/em_w_f32.wav"

# MIDI: the story's music.
for f in "$data"/adv/bgm/*.mid; do cp "$f" "$corpus/midi/"; done

# The opening movie made tiny (its full-size pictures make a run too slow),
# and the first packets of that.
ff -i "$data/gra/logo.mpg" -t 0.3 -vf scale=32:24 -c:v mpeg1video -c:a mp2 -ar 22050 -b:a 32k -f mpeg \
  "$corpus/movie/logo_tiny.mpg"
ff -i "$data/gra/logo.mpg" -t 0.2 -vf scale=16:16 -c:v mpeg2video -an -f mpeg "$corpus/movie/logo_tiny_mpeg2.mpg"
head -c 2500 "$corpus/movie/logo_tiny.mpg" >"$corpus/movie/logo_tiny_start.mpg"

# Archives: the stage folder packed, as the archive target's mode 0 (a whole
# archive) reads it; and mode 2 (seed archives with edits).
if [ -x "$kpz" ]; then
  "$kpz" pack "$data/map" "$work/map.kpz" >/dev/null
  { printf '\x00'; cat "$work/map.kpz"; } >"$corpus/archive_reader/map_kpz"
fi
printf '\x02\x00\x10\x00\x55' >"$corpus/archive_reader/edited_seed"
printf '\x03abcabcabcabcabcabcabc' >"$corpus/archive_reader/round_trip"

# The port settings file: as written from the defaults, every key set, damage.
# Read marks: a good file of three marks, an empty one, marks out of order, a cut file.
marks() { printf 'QRM1'; printf "$1"; }
marks '\x03\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x34\x12\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff' >"$corpus/read_marks/three"
marks '\x00\x00\x00\x00' >"$corpus/read_marks/empty_list"
marks '\x02\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00' >"$corpus/read_marks/unsorted"
marks '\x02\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00' >"$corpus/read_marks/short"

printf 'fullscreen = no\nscale = 1\nfilter = sharp\nvolume = 100\n' >"$corpus/port_settings/defaults"
printf '# mine\nfullscreen = yes\nwindow = 1024x768\nscale = 3\nfilter = smooth\nvolume = 40\nmusic_volume = 20\neffects_volume = 0\nauto_delay_ms = 2500\nauto_char_ms = 10\nbind_z = a\nbind_x = z\nbind_lctrl = lshift\nbind_up = 0x11\n' \
  >"$corpus/port_settings/everything"
printf 'volume = 101\nbind_z = escape\nbind_q = a\nwindow = 10x10\n\x81\x40=\xff\nscale=\n' >"$corpus/port_settings/damaged"

for d in "$corpus"/*; do
  printf '%-16s %3d seeds, %6d bytes\n' "$(basename "$d")" "$(find "$d" -type f | wc -l)" "$(cat "$d"/* | wc -c)"
done
